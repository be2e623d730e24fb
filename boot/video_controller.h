#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class Object;
class RawImage;
namespace device {
class VideoPlayer;
struct VideoEvent;
}  // namespace device
}  // namespace eng

// The full-screen player object's behaviour: prepares a film behind the
// loading overlay, plays it, notices its end and offers the full-screen skip
// button. Whatever way a film ends (its end, a skip, a player error, a film
// that cannot be prepared or never starts within its time), the object hides
// and the manager's end step runs once.
class video_controller final : public eng::Component {
public:
    ENG_COMPONENT(video_controller)

    // Unscaled seconds a film may take to become ready, and then to show its
    // first frame, before it counts as ended.
    static constexpr double kPrepareTimeout = 10;
    static constexpr double kStartTimeout = 3;

    video_controller() = default;
    // A copy keeps the template's parts, not the running state.
    video_controller(const video_controller& o)
        : eng::Component(o), block_btn(o.block_btn), screen(o.screen), canSkip(o.canSkip) {}

    // Over the whole film; a press calls Skip. Not pressable until the film plays.
    eng::Handle<eng::Button> block_btn;
    // Where the film's picture is drawn, fitted to the screen with its shape kept.
    eng::Handle<eng::RawImage> screen;
    // The end of the current film has been handled.
    bool Done = false;
    bool canSkip = false;

    // Starts a film. With useBundle the name is a film of the asset packages;
    // the manager always passes false.
    void play(std::string name_url, bool useBundle, bool canSkip_);
    // Ends the film early when it may be skipped; otherwise nothing.
    void Skip();
    // Hides the player object, stops the device's player and runs the manager's end step.
    void stop();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    enum class Phase { Idle, Preparing, Playing };

    eng::device::VideoPlayer& player() const;
    void reset();
    void onPlayerEvent(const eng::device::VideoEvent& e);
    void showPicture();
    bool shouldEnd() const;
    eng::Routine preparing(std::string name_url, bool useBundle);

    Phase m_phase = Phase::Idle;
    bool m_failed = false;
    double m_phaseSince = 0;
    int m_clickListener = 0;
};
