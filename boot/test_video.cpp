/*
 * Tries out the film player, the stock dialogs and the music. Each public method is one step, and
 * the dialog and film callbacks lead to further steps through a handle, so a callback that arrives
 * after the component is gone does nothing.
 */
#include "boot/test_video.h"

#include "boot/video_manager.h"
#include "engine/core/Log.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/popUP_manager.h"

void test_video::test_play() {
    const eng::Handle<test_video> self(this);
    const std::string film = (FileManager::ResourcesRoot() / kFilm).string();
    video_manager::GetInstance()->playVideoFromURL(film, [self](eng::Object*) {
        if (test_video* t = self.get()) t->play();
    }, false);
}

void test_video::play() { eng::log::warn("*** YEAH!!"); }

void test_video::play2() {
    const eng::Handle<test_video> self(this);
    popUP_manager::GetInstance()->show_small_popUp(kTermsText, popUP_setting::buttonType::onlyOK, [self](eng::Object*) {
        if (test_video* t = self.get()) t->play3();
    });
}

// The first callback ends in play, while the second returns to play2, whose OK opens this dialog
// again. The two therefore alternate until the first callback is taken.
void test_video::play3() {
    const eng::Handle<test_video> self(this);
    popUP_manager::GetInstance()->show_TermsofService_popUp(
        [self](eng::Object*) {
            if (test_video* t = self.get()) t->play();
        },
        [self](eng::Object*) {
            if (test_video* t = self.get()) t->play2();
        },
        {});
}

void test_video::testGoBack() {
    // These callbacks use nothing of the component, so they need no handle.
    popUP_manager::GetInstance()->show_small_popUp(
        "YOYO", popUP_setting::buttonType::goMypage_keepGoing, [](eng::Object*) { eng::log::warn("HIHI"); },
        [](eng::Object*) { eng::log::warn("YOYO"); });
}

void test_video::testPlay() {
    eng::log::warn("開始撥");
    AudioManager::PlayBGM("bgm01");
}
