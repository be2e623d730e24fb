/*
 * Plays one film at a time on behalf of a caller and makes sure the caller's callback runs even
 * when no player can be had. A request stores its callback in a service of the running engine,
 * then finds or instantiates the player object and hands the address to its video_controller. The
 * end step takes the callback out of that slot and calls it. Built-in clips are a separate path:
 * they are read from disk on the first request by index and then kept in videoClips.
 */
#include "boot/video_manager.h"

#include <memory>
#include <optional>
#include <utility>

#include "boot/video_controller.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/util/Files.h"
#include "shell/FileManager.h"

#ifndef MURKLE_BUILTIN_FILMS_DIR
#define MURKLE_BUILTIN_FILMS_DIR "films"
#endif

namespace {

// The end callback and the films folder live in the running engine, so that a
// new engine starts without a pending callback.
class VideoManagerState final : public eng::EngineService {
public:
    explicit VideoManagerState(eng::Engine&) {}
    video_manager::Callback afterDone;
    std::optional<std::filesystem::path> builtinFolder;
};

VideoManagerState& state() { return eng::Engine::current().service<VideoManagerState>(); }

}  // namespace

video_manager* video_manager::instance() { return eng::existingSingleton<video_manager>(); }

video_manager* video_manager::GetInstance() {
    if (video_manager* m = instance()) return m;
    if (!eng::Engine::currentOrNull()) return nullptr;
    return eng::singleton<video_manager>(kObjectName);
}

video_manager::Callback& video_manager::after_done() { return state().afterDone; }

void video_manager::SetBuiltinFilmsFolder(std::filesystem::path folder) { state().builtinFolder = std::move(folder); }

std::filesystem::path video_manager::BuiltinFilmsFolder() {
    // An unset folder falls back to the build's path; a set one wins even when it is an empty
    // path.
    const auto& set = state().builtinFolder;
    return set ? *set : std::filesystem::path(MURKLE_BUILTIN_FILMS_DIR);
}

std::vector<eng::VideoClipPtr> video_manager::LoadBuiltinClips() {
    std::vector<eng::VideoClipPtr> clips;
    for (const char* name : {kOpeningClip, kSecondClip}) {
        const std::filesystem::path file = BuiltinFilmsFolder() / (std::string(name) + ".mp4");
        std::string reason;
        std::optional<std::string> bytes = eng::files::readFile(file, reason);
        if (!bytes || bytes->empty()) {
            eng::log::error("the built-in film ", name, " cannot be read from ", file.string(), ": ",
                            bytes ? std::string("empty file") : reason);
            // The null entry holds the place, so with the opening film missing the second film is
            // still found at index 1.
            clips.push_back(nullptr);
            continue;
        }
        auto clip = std::make_shared<eng::VideoClip>();
        clip->name = name;
        clip->extension = "mp4";
        clip->bytes = std::make_shared<const std::vector<uint8_t>>(bytes->begin(), bytes->end());
        clips.push_back(std::move(clip));
    }
    return clips;
}

void video_manager::onEnable() { m_placement.claim(*this); }

void video_manager::start() {
    m_placement.settle(*this);
    eng::Object* player = video_Controller.get();
    // Only the registered manager keeps its player across scene loads, and only a player without a
    // parent that is not persistent yet.
    if (instance() == this && player && !player->parent() && !player->persistent()) player->dontDestroyOnLoad();
}

video_controller* video_manager::controller() const {
    eng::Object* o = video_Controller.get();
    // The handle can still give an object whose destruction is pending; treating it as absent
    // makes the next film build a new player.
    if (!o || o->isBeingDestroyed()) return nullptr;
    return o->getComponent<video_controller>();
}

eng::VideoClipPtr video_manager::builtinClip(size_t index) {
    // Clips set by a template win over the folder. The flag goes up before the read, so the folder
    // is read at most once per manager, even after failures.
    if (videoClips.empty() && !m_builtinsRead) {
        m_builtinsRead = true;
        videoClips = LoadBuiltinClips();
    }
    if (index >= videoClips.size()) {
        eng::log::error("the built-in film ", index, " is not set on the film manager");
        return nullptr;
    }
    return videoClips[index];
}

void video_manager::playVideoFromURL(std::string video_url, Callback after_done_, bool canSkip) {
    // Stored before the checks below, because their early exits go through AfterDone, which takes
    // the callback from this slot.
    after_done() = std::move(after_done_);
    if (video_url.empty()) {
        AfterDone();
        return;
    }
    video_controller* c = controller();
    if (!c) {
        eng::Object* made = nullptr;
        if (eng::TemplateAssetPtr prefab = FileManager::LoadPrefab(kPlayerTemplate)) made = prefab->instantiate();
        if (made) {
            made->dontDestroyOnLoad();
            video_Controller = made;
            c = made->getComponent<video_controller>();
        }
        if (!c) {
            // Without a player the caller must still go on.
            eng::log::error("no film player object; the film ", video_url, " is passed over");
            // The template may have been instantiated without a video_controller. Dropping the
            // object and the handle lets the next request start over.
            if (made) made->destroy();
            video_Controller.reset();
            AfterDone();
            return;
        }
    }
    c->play(std::move(video_url), false, canSkip);
}

void video_manager::AfterDone() {
    // The slot is emptied before the call, so a callback that starts another film can store its
    // own callback without it being wiped afterwards. The explicit nullptr is needed because a
    // moved-from std::function has no specified content.
    Callback callback = std::move(after_done());
    after_done() = nullptr;
    if (callback) callback(&object());
}

void video_manager::remapReferences(const eng::CloneMap& map) { map.remap(video_Controller); }
