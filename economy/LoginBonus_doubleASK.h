#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The double-bonus question the home page asks before today's login-bonus
// calendar; either answer claims today's bonus from the server.
class LoginBonus_doubleASK final : public eng::Component {
public:
    ENG_COMPONENT(LoginBonus_doubleASK)

    static constexpr const char* kAdKey = "double_login_bonus";
    static constexpr const char* kAlreadyReceived = "error_login_bonus_already_received";
    static constexpr const char* kRefusalText = "伺服器資料有更動\n\n即將重新載入My Page 頁面";
    static constexpr double kAdWaitSeconds = 3;

    // 0: watch an ad and claim double; 1: claim single.
    void pressBTN(int type);

protected:
    // Gives the question its back-key entry: the fourth child of "total_root".
    void onEnable() override;

private:
    eng::Routine watchingAd();
    eng::Routine claiming(bool isDouble);
    bool m_busy = false;
};
