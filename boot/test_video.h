#pragma once

#include "engine/core/Component.h"

// A developer script of the diagnostic scene: the film player, stock dialogs
// and the music, each from a button.
class test_video final : public eng::Component {
public:
    ENG_COMPONENT(test_video)

    static constexpr const char* kFilm = "video/murkle_bad.mp4";
    static constexpr const char* kTermsText = "若不同意「利用規約」，\\n則無法開始遊玩遊戲";

    // The second built-in film, not skippable; play at its end.
    void test_play();
    void play();
    // A small dialog with OK only, whose OK opens the terms dialog.
    void play2();
    void play3();
    // A small dialog whose two buttons each log their own word.
    void testGoBack();
    void testPlay();
    void test_pop() {}
};
