#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Image;
class Object;
}  // namespace eng

// The loading overlay that covers the screen while a server call, a page or
// scene change or a download runs: startLoading shows it and turns the back
// key off, DoneLoading ends it. Calls do not nest: one DoneLoading ends every
// startLoading before it. One instance, kept across scene changes.
class loading_manager final : public eng::Component {
public:
    ENG_COMPONENT(loading_manager)

    // The overlay of variant n is made from the UI template kTemplatePrefix + n.
    static constexpr const char* kTemplatePrefix = "Loading_";

    loading_manager() = default;
    // A copy shares no routine with the original.
    loading_manager(const loading_manager& o)
        : eng::Component(o), loadOBJ_instance(o.loadOBJ_instance), type(o.type), now_load(o.now_load), total_load(o.total_load) {}

    // The manager if there is one; never makes one.
    static loading_manager* instance();
    // The manager, made as a persistent object "loading_manager" on first use.
    static loading_manager* GetInstance();
    static bool isInit() { return instance() != nullptr; }

    // The overlay: a persistent top-level object whose first child carries the
    // image used as the optional black backdrop. A manager placed in the first
    // scene comes with it, since no content has been downloaded there yet.
    eng::Handle<eng::Object> loadOBJ_instance;
    bool isLoading = false;
    // The variant whose template made loadOBJ_instance.
    int type = 0;
    // The progress pair that a progress variant of the overlay shows.
    float now_load = 0;
    float total_load = 0;

    void startLoading(bool needBlackBlock, int new_type);
    // Allows the back key at once; the overlay hides at the hide routine's
    // next check, at most one frame later.
    void DoneLoading();

protected:
    void onEnable() override;
    void start() override;

private:
    eng::Object* makeOverlay(int variant);
    eng::Image* backdrop() const;
    void setBackdropBlack(bool black);
    void hideOverlay();
    void persistOverlay();
    eng::Routine hideWhenDone();

    eng::RoutineHandle m_hide;
    eng::ManagerPlacement m_placement;
};

// Holds the loading overlay up for as long as it lives: a routine that keeps
// one as a local ends the overlay when it finishes and also when it is
// cancelled because its owner was hidden or destroyed.
class LoadingGuard {
public:
    explicit LoadingGuard(bool needBlackBlock = false, int variant = 0);
    // Takes over an overlay the caller has already shown, to end it the same way.
    struct AlreadyShown {};
    explicit LoadingGuard(AlreadyShown);
    ~LoadingGuard() { done(); }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

    // Ends the overlay now; later calls and the destructor do nothing more.
    void done();

private:
    eng::Handle<loading_manager> m_manager;
};
