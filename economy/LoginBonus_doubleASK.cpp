/*
 * Turns the player's answer into a claim on the server. The single answer starts the claiming
 * routine directly; the double answer waits, calls for an ad and starts the same routine from the
 * reward callback. The claiming routine then closes the question or, on a refusal, offers a dialog
 * that reloads the home scene. m_busy guards the answers and is shared by both routines.
 */
#include "economy/LoginBonus_doubleASK.h"

#include <memory>

#include "boot/AdManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "server/ServerAPIManager.h"
#include "shell/AndroidBackManager.h"
#include "shell/SceneChange.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"

void LoginBonus_doubleASK::onEnable() {
    // A refused claim leaves the flag set while its dialog hides the question, so showing the
    // question again has to clear it.
    m_busy = false;
    eng::Object* totalRoot = object().findChild("total_root");
    // child(3) below needs at least four children.
    if (!totalRoot || totalRoot->childCount() < 4) {
        eng::log::warn("double login bonus question: no fourth child of total_root for the back key");
        return;
    }
    if (AndroidBackManager* stack = AndroidBackManager::instance())
        stack->Push_withGameObj(&object(), totalRoot->child(3), nullptr, nullptr);
}

void LoginBonus_doubleASK::pressBTN(int type) {
    // One claim at a time: a second tap while one runs would claim twice.
    if (m_busy) return;
    m_busy = true;
    if (type == 0)
        startRoutine(watchingAd());
    else
        startRoutine(claiming(false));
}

eng::Routine LoginBonus_doubleASK::watchingAd() {
    // Ends with the wait, also when the question goes before it is over.
    LoadingGuard loading;
    co_await eng::waitSeconds(kAdWaitSeconds);
    loading.done();
    AdManager* ads = AdManager::instance();
    if (!ads) {
        eng::log::warn("double login bonus: no advertising service");
        m_busy = false;
        co_return;
    }
    const eng::Handle<LoginBonus_doubleASK> self(this);
    // No fail action: the service then plays its own film and rewards after it.
    ads->CallAd(kAdKey, [self] {
        if (LoginBonus_doubleASK* q = self.get()) q->startRoutine(q->claiming(true));
    }, {});
    // An ad closed without its reward leaves the question open for another answer.
    m_busy = false;
}

eng::Routine LoginBonus_doubleASK::claiming(bool isDouble) {
    // Set again here because the ad path has cleared the flag by the time the reward arrives.
    m_busy = true;
    loading_manager::GetInstance()->startLoading(false, 0);
    // The outer optional tells whether the server has answered, the inner one whether the answer
    // has a text. Sharing it with the callback keeps it alive if the routine ends before the
    // answer comes.
    auto answer = std::make_shared<std::optional<std::optional<std::string>>>();
    ServerAPIManager::GetInstance()->ReceiveLoginBonus(isDouble, [answer](std::optional<std::string> text) {
        *answer = std::move(text);
    });
    auto waiting = [answer] { return !answer->has_value(); };
    co_await eng::waitWhile(waiting);
    const std::string text = answer->value().value_or("");
    // No text, an empty text and "already received" all count as done and close the question;
    // other texts are refusals.
    if (text.empty() || text == kAlreadyReceived) {
        if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
        m_busy = false;
        if (auto* s = getComponent<popUP_setting>()) s->closePOPUP(false);
        co_return;
    }
    eng::log::warn("double login bonus: the claim was refused: ", text);
    const eng::Handle<LoginBonus_doubleASK> self(this);
    popUP_manager* dialogs = popUP_manager::GetInstance();
    const bool shown = dialogs && dialogs->show_small_popUp_super(kRefusalText, popUP_setting::buttonType::onlyOK,
                                                                   [self](eng::Object*) {
                                                                       SceneChange::LoadScene("MyPage");
                                                                       // The question may be gone by the time OK is
                                                                       // pressed, while the scene is reloaded in either
                                                                       // case.
                                                                       if (LoginBonus_doubleASK* q = self.get())
                                                                           q->object().setActive(false);
                                                                   },
                                                                   false);
    if (!shown) eng::log::error("double login bonus: the refusal cannot be shown");
}
