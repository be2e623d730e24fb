/*
 * Passes requests to the publisher's SDK by method name and routes its named text messages back to
 * stored actions. Outgoing calls go through callJava(), which checks them against methods();
 * incoming ones enter at receive(), which looks up a handler in messages(). A request stores its
 * action first and returns at once, and the answer runs that action later from its slot. initSDK()
 * has to come before the other requests, since it installs the receiver and sets androidSDK,
 * without which callJava() sends nothing.
 */
#include "boot/pevoSDK_interface.h"

#include <algorithm>
#include <cassert>

#include "boot/roles/AccountCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/device/Devices.h"
#include "engine/util/Json.h"
#include "shell/PageManager.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

const std::vector<pevoSDK_interface::MethodRow>& pevoSDK_interface::methods() {
    // A new Method needs a row here, with the number of texts its caller passes; callJava()
    // asserts both.
    static const std::vector<MethodRow> rows = {
        {Method::SDK_InitSDK, "SDK_InitSDK", 0}, {Method::SDKLogin, "SDKLogin", 1},
        {Method::serverLogin, "serverLogin", 2}, {Method::purchase, "purchase", 2},
        {Method::logEvent, "logEvent", 2},       {Method::Show, "Show", 2},
    };
    return rows;
}

const std::vector<pevoSDK_interface::MessageRow>& pevoSDK_interface::messages() {
    static const std::vector<MessageRow> rows = {
        {"done_login", &pevoSDK_interface::done_login},
        {"login_fail", &pevoSDK_interface::login_fail},
        {"settingAccout", &pevoSDK_interface::settingAccout},
        {"done_TellSDK_login", &pevoSDK_interface::done_TellSDK_login},
        {"done_logout", &pevoSDK_interface::done_logout},
        {"done_Purchase", &pevoSDK_interface::done_Purchase},
        {"test_back", &pevoSDK_interface::test_back},
    };
    return rows;
}

pevoSDK_interface* pevoSDK_interface::instance() { return eng::existingSingleton<pevoSDK_interface>(); }

pevoSDK_interface* pevoSDK_interface::GetInstance() { return eng::singleton<pevoSDK_interface>(kObjectName); }

void pevoSDK_interface::awake() {
    // The first instance to awake stays the registered one; a later one leaves the registration
    // alone.
    if (!instance()) engine().setManager<pevoSDK_interface>(this);
}

void pevoSDK_interface::onDestroy() {
    // An unregistered duplicate must not clear the registration or cut off the receiver of the
    // live bridge.
    if (instance() != this) return;
    engine().setManager<pevoSDK_interface>(nullptr);
    // Only initSDK() installs a receiver, and it sets androidSDK with it, so without the flag
    // there is nothing to take back.
    if (androidSDK) engine().service<eng::device::Devices>().publisherSdk().setReceiver({});
}

std::optional<int> pevoSDK_interface::sdkLoginKind(loginType type) {
    switch (type) {
        case loginType::facebook: return 0;
        case loginType::google: return 1;
        case loginType::guest: return 3;
        case loginType::apple:
        case loginType::debugger: return std::nullopt;
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return std::nullopt;
}

void pevoSDK_interface::callJava(Method method, std::vector<std::string> args) {
    const auto& rows = methods();
    const auto row = std::find_if(rows.begin(), rows.end(), [method](const MethodRow& r) { return r.method == method; });
    assert(row != rows.end() && row->arguments == args.size() && "every SDK method is called with its own arguments");
    if (!androidSDK) {
        eng::log::error("publisher SDK: ", row->name, " before the SDK was bound; nothing sent");
        return;
    }
    engine().service<eng::device::Devices>().publisherSdk().call(row->name, std::move(args));
}

void pevoSDK_interface::initSDK() {
    // debugger stands for "no SDK login yet", so Purchase() asks for an account until Login() sets
    // another kind.
    login_Type = loginType::debugger;
    session.clear();
    userAccount.clear();
    // Messages come to this object; once it is gone they are dropped with a log line.
    const eng::Handle<pevoSDK_interface> self(this);
    engine().service<eng::device::Devices>().publisherSdk().setReceiver(
        [self](const std::string& message, const std::string& payload) {
            if (pevoSDK_interface* bridge = self.get())
                bridge->receive(message, payload);
            else
                eng::log::warn("publisher SDK: ", message, " arrived after the bridge was gone");
        });
    // Has to be set before the next call, or callJava() would log an error and drop SDK_InitSDK.
    // The receiver is already in place by then, so an early answer is not lost.
    androidSDK = true;
    callJava(Method::SDK_InitSDK, {});
    eng::log::info("SDK init done!");
}

void pevoSDK_interface::Login(loginType type, TextAction afterLogin_, TextAction afterLoginFail_) {
    eng::log::info("start Login!!");
    // Records what was requested, not what succeeded: login_fail() leaves it as it is. The actions
    // are stored before the call so that they are there whenever the answer comes.
    login_Type = type;
    afterLogin = std::move(afterLogin_);
    afterLoginFail = std::move(afterLoginFail_);
    if (const auto kind = sdkLoginKind(type)) callJava(Method::SDKLogin, {std::to_string(*kind)});
}

void pevoSDK_interface::tellSDK_donelogin(const std::string& serverID, Action afterTellServer_login_) {
    afterTellServer_login = std::move(afterTellServer_login_);
    // userAccount is read at this moment, so it must be filled before the call; initSDK() empties
    // it.
    callJava(Method::serverLogin, {userAccount, serverID});
}

void pevoSDK_interface::Purchase(const std::string& productID, const std::string& extra, TextAction afterPurchase_) {
    // This branch returns before afterPurchase is stored: the action passed in is dropped and one
    // from an earlier purchase keeps its slot. The apple kind is not held back here and goes on to
    // the SDK.
    if (login_Type == loginType::guest || login_Type == loginType::debugger) {
        popUP_manager::GetInstance()->show_small_popUp(
            kBindAccountText, popUP_manager::buttonType::onlyYesNo,
            [](eng::Object*) {
                PageManager::instance()->OpenHelp();
                if (AccountCenter* account = eng::role<AccountCenter>())
                    account->showHelp_userCenter();
                else
                    eng::log::warn("publisher SDK: no user centre is installed");
            },
            [](eng::Object*) {});
        // A caller may have raised the overlay for the purchase; no SDK answer will follow on this
        // path to end it.
        if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
        return;
    }
    afterPurchase = std::move(afterPurchase_);
    callJava(Method::purchase, {productID, extra});
}

void pevoSDK_interface::logEvent(const std::string& eventName, const std::optional<EventParams>& param) {
    std::string written;
    // No parameters and an empty map differ: nullopt sends the empty text, an empty map sends an
    // empty JSON object. Keys go out in the map's sorted order.
    if (param) {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *param) j[key] = value;
        written = eng::json::writeAscii(j);
    }
    callJava(Method::logEvent, {eventName, std::move(written)});
}

void pevoSDK_interface::logout(Action afterlogout_) {
    // The action stays in its slot after running here, so a later "done_logout" message would run
    // it again.
    afterlogout = std::move(afterlogout_);
    eng::log::info("On Other platform，SDK Not Work!");
    if (afterlogout) afterlogout();
}

#if MURKLE_DEVELOPER_BUILD
void pevoSDK_interface::test() {
    eng::log::warn("test");
    callJava(Method::Show, {"你好安卓", "我叫合成人"});
}
#endif

// Names are matched exactly, so the spelling in messages() is part of the agreement with the SDK:
// "settingAccout" is found, a corrected spelling would be dropped.
void pevoSDK_interface::receive(const std::string& message, const std::string& payload) {
    const auto& rows = messages();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const MessageRow& r) { return message == r.name; });
    if (row == rows.end()) {
        // The payload may be a session: only the name is logged.
        eng::log::warn("publisher SDK: unknown message ", message, " dropped");
        return;
    }
    (this->*(row->handler))(payload);
}

// A stored action is copied before it runs, so an action that makes a new
// request of its kind replaces the slot without destroying itself.
void pevoSDK_interface::done_login(const std::string& sessionText) {
    // Stored before the action runs, so that the action can already read the new session from the
    // bridge.
    session = sessionText;
    if (TextAction act = afterLogin) act(sessionText);
}

void pevoSDK_interface::login_fail(const std::string& error) {
    if (TextAction act = afterLoginFail) act(error);
}

void pevoSDK_interface::settingAccout(const std::string& account) { userAccount = account; }

void pevoSDK_interface::done_TellSDK_login(const std::string&) {
    if (Action act = afterTellServer_login) act();
}

void pevoSDK_interface::done_logout(const std::string&) {
    if (Action act = afterlogout) act();
}

// The result is passed on unread, so telling a completed purchase from a failed one is up to the
// stored action. With an empty slot the message has no effect.
void pevoSDK_interface::done_Purchase(const std::string& result) {
    if (TextAction act = afterPurchase) act(result);
}

void pevoSDK_interface::test_back(const std::string& any) { eng::log::warn("back : ", any); }
