#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "shell/DialogCallback.h"

namespace eng {
class Button;
class Image;
class Object;
class Text;
}  // namespace eng

// The effect component of the user interface: pops dialogs in and out,
// shakes them, lets buttons float, drift up, turn, blink and fade, runs a
// picture marquee and plays the interface sounds bound to button events.
//
// Every effect is a routine of this component. Hiding the object ends them
// where they stand (no closing step runs). Several may run at once; starting
// one never stops another. Pops, pop-offs and float-ups move a fixed amount
// per frame; shakes take their step from their first frame; floating,
// rotation and fades follow the frame time.
class buttonEffect final : public eng::Component {
public:
    ENG_COMPONENT(buttonEffect)

    enum class buttom_effect_type {
        none = 0,
        floating = 1,
        heart_beat = 2,
        floatUp_floating = 3,
        rotate = 4,
        img_Marquee = 5,
        appealTime_fever = 6,
        fadeIN_OUT = 7,
    };

    // The step the dialogs pop at, and the speed they shake at.
    static constexpr float kDialogPopSpeed = 0.08f;
    static constexpr float kDialogShakeSpeed = 0.8f;
    // Alpha (out of 255) per second.
    static constexpr float kFadeRate = 150;
    static constexpr float kBlinkRate = 250;
    static constexpr double kMarqueeSeconds = 0.5;
    static constexpr const char* kButtonAtlas = "button";

    buttonEffect() = default;
    // A copy shares no running effect and no one-shot callback with the original.
    buttonEffect(const buttonEffect& o);

    float startScale = 0;
    float doneScale = 0;
    float startRotate = 0;
    float shakepercent = 0;
    eng::Vec3 startPos{};
    eng::Vec3 endPos{};
    float waitTime = 0;
    float xMin = -30, xMax = 30;
    float yMin = -10, yMax = 10;
    float dis = 1;
    float speed = 3;
    std::vector<std::string> img_name;
    std::vector<eng::SpritePtr> img_list;
    // Run once when a pop ends, then cleared.
    DialogCallback afterPOPUP;
    eng::SpriteAtlasPtr btn_img;
    buttom_effect_type effect_type = buttom_effect_type::none;

    // Entry operations: each starts a routine and returns at once.
    void popUp(float speed);
    void popUp(float speed, DialogCallback afterPOPUP_);
    void popUp(float speed, std::string url, eng::Handle<eng::Object> container);
    void popOff(float speed);
    void popShake(float speed);
    void fadeIn(bool fadeOut, float fadeOut_time, std::function<void()> cb);
    void fadeOut(std::function<void()> cb);
    void startFloat();
    void scaleBigger(float doneScale);
    void scalesmaller(float doneScale);

    // Interface sounds for button events.
    void btnSE_press();
    void btnSE_OK();
    void btnSE_close();
    void btnSE_AppealTimeANS();
    void appealTimeShine();

    // The routines, for callers that start or await them directly.
    eng::Routine pop(float speed, std::string url, eng::Handle<eng::Object> container);
    eng::Routine popOffIE(float speed, std::string url, eng::Handle<eng::Object> container);
    eng::Routine shake(float speed);
    eng::Routine floating();
    eng::Routine floatUp();
    eng::Routine rotating();
    eng::Routine img_Marquee();
    eng::Routine fadeOut_(std::function<void()> cb);
    eng::Routine fadeIn_(bool fadeOut_, float fadeOut_time, std::function<void()> cb);
    // cb is not used: the blink runs for as long as the object is shown.
    eng::Routine fadeIn_out(std::function<void()> cb);

    void remapReferences(const eng::CloneMap&) override {}

protected:
    void onEnable() override;

private:
    eng::Image* image() const;
    eng::Text* firstChildText() const;
    eng::Button* button() const;
    void setScale(float s);
    void setImageAlpha(float alpha) const;
    void setTextAlpha(float alpha) const;
    eng::Vec3 pickTarget(eng::Vec3 from, eng::Vec3 origin);
    void openAddress(const std::string& url, const eng::Handle<eng::Object>& container) const;
};
