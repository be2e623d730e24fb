#pragma once

#include "shell/WindowPopupBase.h"

// Stand-in for the economy layer's hunt-event window, which fills in its
// content; the opening and closing are the feature window's.
class WindowPopupHunt final : public WindowPopupBase {
public:
    ENG_COMPONENT(WindowPopupHunt)

    static constexpr const char* kTemplate = "WindowPopupHunt";

    void Show() override;
    // Closes only while the window is shown.
    void Close() override;
};
