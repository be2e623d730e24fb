#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "scenario/GameEventData.h"
#include "scenario/GameInterpreter.h"

namespace eng {
class Object;
}

// The running chapter and its stage: one background picture, the character
// stands in three fixed places, the overlays behind and above the stands,
// the item-get animation and the notification banners.
//
// Every stand, overlay and banner is made when the chapter starts; these
// operations only show, hide and move them, so nothing is loaded in the
// middle of a block. The references to scene objects are set by the story
// page's template; the tables are filled by the interpreter's preload.
class GameEvent final : public eng::Component, public GameEventData {
public:
    ENG_COMPONENT(GameEvent)

    // Where a stand or an animated overlay waits while it is off stage.
    static constexpr eng::Vec3 kParked{0, 100000, 0};
    // The three stand places on the stand layer's x axis.
    static constexpr float kStandLeft = -180;
    static constexpr float kStandCentre = 0;
    static constexpr float kStandRight = 180;

    eng::Handle<GameInterpreter> interpreter;

    // Preloaded objects by file name: stands, lower overlays, upper overlays.
    std::map<std::string, eng::Handle<eng::Object>> stand, acc1, acc2;
    // The item-get player: an object with a frame animation and an AnimeADVuse
    // whose setImage shows the item.
    eng::Handle<eng::Object> ItemPlayer;
    eng::Handle<eng::Image> BGobj;
    // The chapter's banners in block order, and the stands on stage in the
    // order they entered.
    std::vector<eng::Handle<eng::Object>> notes, inStageStand;

    // The empty name gives a black background; a name the background of this
    // chapter's series, or black (and a log line) when it is missing.
    void ChangeBG(const std::string& name);
    // Puts the preloaded stand of that name on stage; nothing moves until
    // AdjustStand. `pos` is not used. A name that was not preloaded is logged
    // and ignored.
    void SetStand(const std::string& filename, int pos);
    // Places the stands on stage by their number: one in the centre, two left
    // and right, three left, centre and right; with four or more only the
    // first is moved (to the centre) and the others stay where they were.
    void AdjustStand();
    // Parks every stand and empties the stage.
    void EraseStand();

    // Hides every lower overlay, then shows the one of that name: a vector
    // animation (".swf" in the name) moves on screen and its
    // VectorAnimationPlayer plays again from the start, looping; anything
    // else is activated. A name that was not preloaded is logged and ignored.
    void StartAcc1(const std::string& filename);
    // Hides every lower overlay: vector animations are parked, pictures deactivated.
    void EndAcc1();
    // The same for the upper overlays.
    void StartAcc2(const std::string& filename);
    void EndAcc2();

    // Plays the item-get animation with that picture; `callback` runs once
    // when the animation ends. When the picture is missing, or the player
    // cannot play, it runs before this returns.
    void StartItemGet(const std::string& name, std::function<void()> callback);
    // Shows banner `index` and plays its animation; `str` is not used. An
    // index outside the banners is logged and ignored.
    void StartNote(int index, const std::string& str);

    // The scenario picture of that name (a trailing ".png" or ".jpg" dropped)
    // in this chapter's series; nullptr when it is missing.
    eng::SpritePtr LoadImg(const std::string& name);

    void remapReferences(const eng::CloneMap& map) override;

private:
    void startAcc(std::map<std::string, eng::Handle<eng::Object>>& table, const char* layer,
                  const std::string& filename);
    static void endAcc(std::map<std::string, eng::Handle<eng::Object>>& table);
};
