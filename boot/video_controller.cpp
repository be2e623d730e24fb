/*
 * Runs one film at a time on the device's video player, which this object uses but does not own.
 * play() clears the previous film and starts the preparing routine, which moves the phase from
 * Idle through Preparing to Playing. update() then polls for the end, an error or a timeout, and
 * otherwise draws the current picture. A film's end, a failure and a skip all go through stop(),
 * which hides the object and calls the manager's AfterDone. Player errors and missing clips only
 * set m_failed, and the next update acts on it.
 */
#include "boot/video_controller.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "boot/video_manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/Devices.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "shell/AndroidBackManager.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"

namespace {

// The file name without folder and extension: what picks a built-in clip.
std::string filmStem(const std::string& nameOrUrl) {
    // "video/murkle_bad.mp4" gives "murkle_bad". The query is cut only from names with "://",
    // since a local file name may contain # or ?. Left in, a dot in the query would spoil the
    // stem: "film.mp4?v=2.1" would give "film.mp4?v=2".
    std::string name = nameOrUrl;
    if (const size_t q = name.find_first_of("?#"); q != std::string::npos && name.find("://") != std::string::npos)
        name.resize(q);
    return std::filesystem::path(name).stem().string();
}

}  // namespace

eng::device::VideoPlayer& video_controller::player() const {
    return engine().service<eng::device::Devices>().videoPlayer();
}

void video_controller::awake() {
    // The button reference has to be set by the time awake runs, or no skip listener is added.
    if (eng::Button* b = block_btn.get()) {
        const eng::Handle<video_controller> self(this);
        m_clickListener = b->onClick.add([self] {
            if (video_controller* c = self.get()) c->Skip();
        });
    }
}

void video_controller::onEnable() { reset(); }

// Clears what the last film left: the press area, the Done flag and the picture, so that an old
// frame does not flash up. The phase and m_failed are not touched here; play() resets them.
void video_controller::reset() {
    if (eng::Button* b = block_btn.get()) b->interactable = false;
    Done = false;
    if (eng::RawImage* s = screen.get()) {
        s->texture = nullptr;
        s->color = eng::Color::clear();
    }
}

void video_controller::play(std::string name_url, bool useBundle, bool canSkip_) {
    canSkip = canSkip_;
    // A film still under way gives way: its routine (and its overlay) ends here.
    stopAllRoutines();
    // The old film is stopped here directly and not through stop(), so AfterDone does not run for
    // a film that is replaced.
    player().stop();
    m_phase = Phase::Idle;
    m_failed = false;
    reset();
    object().setActive(true);
    // An inactive parent keeps the object hidden even after setActive(true). No update would then
    // notice the end, so stop() is called at once and the manager still gets its end step.
    if (!object().activeInHierarchy()) {
        eng::log::error("the film player object cannot be shown; the film ", name_url, " is passed over");
        stop();
        return;
    }
    startRoutine(preparing(std::move(name_url), useBundle));
}

eng::Routine video_controller::preparing(std::string name_url, bool useBundle) {
    // Ends the overlay also when the routine is cut short by the object hiding.
    LoadingGuard loading;
    m_phase = Phase::Preparing;
    m_phaseSince = engine().time().unscaledTime;
    eng::device::VideoPlayer& p = player();
    const eng::Handle<video_controller> self(this);
    // Set before preparation begins, so an error raised while the film loads is caught too.
    p.setListener([self](const eng::device::VideoEvent& e) {
        if (video_controller* c = self.get()) c->onPlayerEvent(e);
    });
    p.setSkippable(false);  // skipping is this object's button

    const std::string stem = filmStem(name_url);
    eng::VideoClipPtr clip;
    bool builtin = false;
    // Only the stem is compared, so any path or URL whose file name matches a built-in film plays
    // the built-in clip.
    if (!useBundle && (stem == video_manager::kOpeningClip || stem == video_manager::kSecondClip)) {
        builtin = true;
        if (video_manager* m = video_manager::instance())
            clip = m->builtinClip(stem == video_manager::kOpeningClip ? 0 : 1);
    } else if (useBundle) {
        builtin = true;
        clip = FileManager::LoadBundleVideo(name_url);
    }
    // The flag also covers package films: both kinds need a clip and have no URL to fall back on.
    // Returning ends the overlay, and update() then ends the film through m_failed.
    if (builtin && !clip) {
        eng::log::error("the film ", stem, " is not available; it is passed over");
        m_failed = true;
        co_return;
    }
    if (clip)
        p.prepareClip(clip);
    else
        p.prepare(name_url);

    // The wait has no time limit of its own; shouldEnd() supplies it, and hiding the object cuts
    // this routine short.
    eng::WaitAwaiter whilePreparing = eng::waitWhile([self] {
        const video_controller* c = self.get();
        return c && !c->m_failed && !c->player().isPrepared();
    });
    co_await whilePreparing;
    if (m_failed) co_return;

    p.play();
    m_phase = Phase::Playing;
    // The clock restarts, so the start timeout does not include the time spent preparing.
    m_phaseSince = engine().time().unscaledTime;
    loading.done();
    if (AndroidBackManager* back = AndroidBackManager::instance()) back->canControl = true;
    Done = false;
    if (eng::Button* b = block_btn.get()) b->interactable = true;
}

// Errors that arrive while idle belong to a film already ended and are dropped. stop() is not
// called from here because it would replace the listener while it is running.
void video_controller::onPlayerEvent(const eng::device::VideoEvent& e) {
    if (e.type != eng::device::VideoEvent::Type::Error || m_phase == Phase::Idle) return;
    eng::log::error("the film cannot play: ", e.error);
    m_failed = true;
}

bool video_controller::shouldEnd() const {
    if (Done || m_phase == Phase::Idle) return false;
    if (m_failed) return true;
    const double waited = engine().time().unscaledTime - m_phaseSince;
    if (m_phase == Phase::Preparing) {
        if (waited < kPrepareTimeout) return false;
        eng::log::error("the film did not become ready in ", kPrepareTimeout, " s; it is passed over");
        return true;
    }
    const eng::device::VideoPlayer& p = player();
    if (p.isPlaying()) return false;
    // A player that has stopped after showing frames has reached its end. At frame 0 it may just
    // be slow to start: after 2 s the film is still waited for, after 3 s it counts as ended.
    if (p.frameIndex() > 0) return true;
    if (waited < kStartTimeout) return false;
    eng::log::error("the film did not start in ", kStartTimeout, " s; it is passed over");
    return true;
}

void video_controller::update() {
    if (shouldEnd()) {
        Done = true;
        stop();
        // stop() may have led to a new film through AfterDone, so this pass draws nothing more.
        return;
    }
    showPicture();
}

void video_controller::showPicture() {
    eng::RawImage* s = screen.get();
    if (!s) return;
    eng::TexturePtr picture = m_phase == Phase::Playing ? player().picture() : nullptr;
    s->texture = picture;
    s->color = picture ? eng::Color::white() : eng::Color::clear();
    // A size of zero would divide by zero in the scale below.
    if (!picture || picture->width <= 0 || picture->height <= 0) return;
    // As large as the screen allows with the film's shape kept.
    const float scale = std::min(eng::kReferenceWidth / float(picture->width), eng::kReferenceHeight / float(picture->height));
    // A 1920 x 1080 film on the 720 x 1280 reference gets the smaller of 0.375 and about 1.19, so
    // it is drawn at 720 x 405.
    if (auto* rt = s->getComponent<eng::RectTransform>())
        rt->sizeDelta = {float(picture->width) * scale, float(picture->height) * scale};
}

void video_controller::Skip() {
    // Once ended, a late press must not end the film its callback may have started.
    if (canSkip && m_phase != Phase::Idle) stop();
}

// AfterDone comes last because it may start the next film; stopping the player or clearing the
// listener after it would break that film. The phase is set to Idle first, so late presses and
// errors are ignored.
void video_controller::stop() {
    m_phase = Phase::Idle;
    Done = true;
    if (eng::RawImage* s = screen.get()) s->texture = nullptr;
    object().setActive(false);
    eng::device::VideoPlayer& p = player();
    p.stop();
    p.setListener({});
    if (video_manager* m = video_manager::instance()) m->AfterDone();
}

// Points a copy at its own button and image instead of those of the template it was cloned from.
void video_controller::remapReferences(const eng::CloneMap& map) {
    map.remap(block_btn);
    map.remap(screen);
}
