#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

class video_controller;

// Plays a film full screen and calls the caller back once when it has ended,
// was skipped or could not be played. One persistent instance; the player
// object (carrying video_controller) is made from the UI template "video_use"
// on the first film unless the first scene's template placed one.
//
// A film is named by a path or address whose file name (without folder and
// extension) picks built-in clips: "murkle_season1_op" is clip 0 and
// "murkle_bad" clip 1; any other name is handed to the device's film player.
class video_manager final : public eng::Component {
public:
    ENG_COMPONENT(video_manager)

    // Receives the manager's own scene object.
    using Callback = std::function<void(eng::Object*)>;

    static constexpr const char* kObjectName = "video_manager";
    static constexpr const char* kPlayerTemplate = "video_use";
    static constexpr const char* kOpeningClip = "murkle_season1_op";
    static constexpr const char* kSecondClip = "murkle_bad";

    video_manager() = default;
    video_manager(const video_manager& o)
        : eng::Component(o), video_Controller(o.video_Controller), videoClips(o.videoClips) {}

    // The registered manager, or nullptr; never makes one.
    static video_manager* instance();
    // The manager; without one, a persistent object "video_manager" carrying a new one.
    static video_manager* GetInstance();
    static bool isInit() { return instance() != nullptr; }
    // The pending end callback: one slot per running engine.
    static Callback& after_done();

    // The folder holding the built-in films as "<name>.mp4"; the build's own
    // films folder until the application names another.
    static void SetBuiltinFilmsFolder(std::filesystem::path folder);
    static std::filesystem::path BuiltinFilmsFolder();
    // Clip 0 and clip 1 read from that folder; an entry is nullptr (logged)
    // when its file is missing or unreadable.
    static std::vector<eng::VideoClipPtr> LoadBuiltinClips();

    // The player object; set on a template, otherwise made on the first film.
    eng::Handle<eng::Object> video_Controller;
    // Films built into the application: [0] the opening film, [1] the second.
    // Read from the built-in films folder on first need when the template set none.
    std::vector<eng::VideoClipPtr> videoClips;

    // Keeps after_done_ in the pending slot (replacing an earlier one) and
    // plays the film; an empty address, or a player object that cannot be
    // made, runs the end step at once.
    void playVideoFromURL(std::string video_url, Callback after_done_, bool canSkip);
    // The end step: calls the pending callback, if any, with the manager's
    // object and clears the slot.
    void AfterDone();
    // The built-in clip of that index (reading the folder on first need), or nullptr.
    eng::VideoClipPtr builtinClip(size_t index);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void onEnable() override;
    void start() override;

private:
    video_controller* controller() const;

    eng::ManagerPlacement m_placement;
    bool m_builtinsRead = false;
};
