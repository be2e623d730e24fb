#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

// The bridge to the publisher's SDK: the one place where the game calls it
// (login, telling it of the game-server login, purchases, the event log) and
// where its answers arrive, as named messages with one text each. It keeps
// what other screens read: the session of the last SDK login, the player's
// account id and the kind of the last login request.
//
// The session is a secret: it is never logged, shown or stored by the bridge.
//
// One persistent instance on the object "pevoSDK_interface", which is the
// name the SDK sends its messages to.
class pevoSDK_interface final : public eng::Component {
public:
    ENG_COMPONENT(pevoSDK_interface)

    enum class loginType { facebook = 0, google = 1, apple = 2, guest = 3, debugger = 4 };

    using Action = std::function<void()>;
    using TextAction = std::function<void(std::string)>;
    // Event parameters, written as one JSON object.
    using EventParams = std::map<std::string, std::string>;

    static constexpr const char* kObjectName = "pevoSDK_interface";
    static constexpr const char* kJavaClass = "com.tarlo.tarlo_murkle_interface.tarlo_SDK_interface";
    // The SDK's answer when the player closed its login screens.
    static constexpr const char* kUserCancelled = "err_userCanCel";
    static constexpr const char* kBindAccountText = "請綁定帳號以使用購買功能！\n\n請問要跳往用戶中心綁定帳號嗎?";

    // The SDK's static methods, each with the number of text arguments it takes.
    enum class Method { SDK_InitSDK, SDKLogin, serverLogin, purchase, logEvent, Show };
    struct MethodRow {
        Method method;
        const char* name;
        size_t arguments;
    };
    static const std::vector<MethodRow>& methods();

    // The messages the SDK sends, each to the handler of the same name.
    using MessageHandler = void (pevoSDK_interface::*)(const std::string&);
    struct MessageRow {
        const char* name;
        MessageHandler handler;
    };
    static const std::vector<MessageRow>& messages();

    // The bridge if one is registered; never makes one.
    static pevoSDK_interface* instance();
    // The bridge; made on first use as the persistent object "pevoSDK_interface".
    static pevoSDK_interface* GetInstance();

    // Single slots: a new request replaces the action of its kind, and a
    // message runs the action stored when it arrives.
    TextAction afterLogin;
    TextAction afterLoginFail;
    TextAction afterPurchase;
    Action afterTellServer_login;
    Action afterlogout;

    // The session of the last successful SDK login; empty after initSDK. A secret.
    std::string session;
    // The player's account id, set by the title scene from the game server's
    // login answer and by the SDK's "settingAccout".
    std::string userAccount;
    loginType login_Type = loginType::debugger;
    // The SDK class is bound: set by initSDK. Calls before it send nothing.
    bool androidSDK = false;

    // Forgets the login and the session, binds the SDK and calls "SDK_InitSDK".
    void initSDK();
    // Stores the kind and both actions, then asks the SDK to log in (facebook,
    // google and guest; for apple and debugger nothing is sent).
    void Login(loginType type, TextAction afterLogin_, TextAction afterLoginFail_);
    // Tells the SDK of the game-server login: "serverLogin"(userAccount, serverID).
    void tellSDK_donelogin(const std::string& serverID, Action afterTellServer_login_);
    // A guest or a player without SDK login is asked to bind an account
    // instead, and the loading overlay is ended; otherwise "purchase".
    void Purchase(const std::string& productID, const std::string& extra, TextAction afterPurchase_);
    // "logEvent" with the parameters as a JSON object, or the empty text when none.
    void logEvent(const std::string& eventName, const std::optional<EventParams>& param = std::nullopt);
    // The SDK is not called; the action runs at once.
    void logout(Action afterlogout_);
#if MURKLE_DEVELOPER_BUILD
    // Developer call: "Show" with two fixed texts.
    void test();
#endif

    // Receives one SDK message; an unknown name is logged and dropped.
    void receive(const std::string& message, const std::string& payload);

    // The message handlers.
    void done_login(const std::string& sessionText);
    void login_fail(const std::string& error);
    void settingAccout(const std::string& account);
    void done_TellSDK_login(const std::string& any);
    void done_logout(const std::string& any);
    void done_Purchase(const std::string& result);
    void test_back(const std::string& any);

    // The login kind the SDK's "SDKLogin" takes, or nothing for the kinds it does not know.
    [[nodiscard]] static std::optional<int> sdkLoginKind(loginType type);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void callJava(Method method, std::vector<std::string> args);
};
