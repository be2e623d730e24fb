#pragma once

#include "shell/WindowPopupBase.h"

// The hunt-event window; its content is not built yet, its opening and
// closing are the feature window's.
class WindowPopupHunt final : public WindowPopupBase {
public:
    ENG_COMPONENT(WindowPopupHunt)

    static constexpr const char* kTemplate = "WindowPopupHunt";

    void Show() override;
    // Closes only while the window is shown.
    void Close() override;
};
