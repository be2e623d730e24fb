#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "home/ManagerPopups.h"
#include "scenario/roles/CharmPointGate.h"

namespace eng {
class Object;
}
class motedoMission_controller;
struct SeriesRecord;

// The charm-point gate before a chapter that only opens with enough charm
// points: the screen made once from the template "MotedoMission" and moved
// under whatever parent a caller gives, and the points it shows.
class motedoMission_manager final : public eng::Component, public ManagerPopups, public CharmPointGate {
public:
    ENG_COMPONENT(motedoMission_manager)

    // Made on first use as a persistent object "motedoMission_manager".
    static motedoMission_manager* GetInstance();
    static motedoMission_manager* instance();
    // The current season's base-series record, when the player and series records are there.
    static const SeriesRecord* baseRecord();

    // The gate's screen, once made.
    eng::Handle<eng::Object> motedo_obj;
    // The charm points needed at the current chapter and owned, as last computed.
    int needMotedo_num = 0;
    int nowMotedo_num = 0;

    // Shows the gate as the last child of ui_parent and runs its opening.
    void showMotedo_start(eng::Object* ui_parent, bool playAnimation) override;
    // Shows the gate under ui_parent and plays its clear sequence, with no
    // server call.
    void showMotedo_clear(eng::Object* ui_parent);
    // One frame later, computes the points needed and owned (computeMotedo).
    eng::Routine updateMotedo();
    // Needed: the integer "needMotedo" of the series record's current chapter
    // in the episode being played of the current season's base-story table,
    // 0 when there is none; owned: the player's charm points.
    void computeMotedo();
    // [owned, needed] of the last computation.
    std::vector<int> getMotedoValue() const { return {nowMotedo_num, needMotedo_num}; }
    bool checkedClear() const { return nowMotedo_num >= needMotedo_num; }

    // Hides the gate when it exists.
    void pop_close();
    void closeManagerPopups() override { pop_close(); }

    void remapReferences(const eng::CloneMap& map) override { map.remap(motedo_obj); }

private:
    // The screen under ui_parent, shown; nothing (logged) when its template cannot be made.
    motedoMission_controller* place(eng::Object* ui_parent);
};
