/*
 * Sends an operation, stores its answer and tells the caller, with one shared path for failures. A
 * public method starts a routine, its underscored partner gathers the parameters and wraps the
 * callback, and Run does the rest: post, read the answer, run the cache writes, then call back
 * according to the spec's group. When the connection or the answer fails, the run can be kept in
 * m_failed with its own copy of the parameters and callback, and the OK of the connection dialog
 * starts it again from the beginning. Writes run before the callback, so a caller can read
 * ServerResCache at once.
 */
#include "server/ServerAPIManager.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunLog.h"
#include "server/ServerOperations.h"
#include "server/ServerUiHooks.h"
#include "server/ServerUtil.h"

using server_op::AnswerReading;
using server_op::Group;
namespace ops = server_op::ops;

namespace {

// Exactly one slot is filled, and Run picks the slot by the spec's group, so the wrapper has to
// match it: plain for Plain, CheckPoint and Silent, text for Refusable, LoginBonus and Login, draw
// for Draw. With the wrong one the slot is empty and the caller hears nothing.
ServerAPIManager::OperationCallback plain(ServerAPIManager::Callback cb) { return {std::move(cb), {}, {}}; }
ServerAPIManager::OperationCallback text(ServerAPIManager::TextCallback cb) { return {{}, std::move(cb), {}}; }
ServerAPIManager::OperationCallback draw(ServerAPIManager::DrawCallback cb) { return {{}, {}, std::move(cb)}; }

void callPlain(const ServerAPIManager::OperationCallback& cb) {
    if (cb.plain) cb.plain();
}
void callText(const ServerAPIManager::OperationCallback& cb, std::optional<std::string> t) {
    if (cb.text) cb.text(std::move(t));
}
void callDraw(const ServerAPIManager::OperationCallback& cb, std::optional<std::string> result,
              std::optional<std::string> error) {
    if (cb.draw) cb.draw(std::move(result), std::move(error));
}

}  // namespace

ServerAPIManager* ServerAPIManager::GetInstance() { return eng::singleton<ServerAPIManager>("ServerAPIManager"); }

// ---------------------------------------------------------------------------
// The frame of every operation

void ServerAPIManager::Start(std::shared_ptr<const server_op::OperationSpec> spec, ServerParams args,
                             OperationCallback callback) {
    startRoutine(Run(std::move(spec), std::move(args), std::move(callback)));
}

eng::Routine ServerAPIManager::Run(std::shared_ptr<const server_op::OperationSpec> spec, ServerParams args,
                                   OperationCallback callback) {
    // spec is a by-value parameter kept in the routine's frame, so op stays valid across the wait.
    const server_op::OperationSpec& op = *spec;
    const bool silent = op.group == Group::Silent;
    // Copied before args is moved into the call below; a repeat needs the parameters and the
    // callback as they were given.
    Retry retry{spec, args, callback};

    auto output = std::make_shared<ServerResponseObject>();
    const double started = eng::Engine::current().time().unscaledTime;
    co_await ServerUtil::RESTCall(op.posted, std::make_shared<ServerParams>(std::move(args)), output);
    // The outcome and the time the call took, never what was sent or answered.
    auto outcome = [&op, started](const std::string& what) {
        char took[32];
        std::snprintf(took, sizeof took, " (%.2f s)", eng::Engine::current().time().unscaledTime - started);
        eng::runLog("server", op.name, ": ", what, took);
    };

    if (output->IsFailed) {
        // Maintenance is tested first, so it is the outcome logged even when the disconnect flag
        // is set too.
        if (output->IsMaintenance)
            outcome("maintenance");
        else if (output->IsDisconnect)
            outcome("no connection");
        else
            outcome(output->Result == ServerUtil::kJsonParse ? std::string("unreadable answer")
                                                             : "refused by the transport: " + output->Result);
        // During maintenance its own dialog is the only one the player sees.
        if (!silent && !output->IsMaintenance) RaiseConnectionFailure(std::move(retry));
        co_return;
    }

    // The writes come back as a list and have not run yet, so an unreadable answer leaves the
    // cache as it was and the call can be repeated.
    AnswerReading answer = server_op::ReadAnswer(op, output->Result);
    if (answer.outcome == AnswerReading::Outcome::Unreadable) {
        eng::log::error("server: the answer of ", op.name, " is not valid: ", answer.why);
        outcome("unreadable answer");
        if (!silent) RaiseConnectionFailure(std::move(retry));
        co_return;
    }

    if (answer.outcome == AnswerReading::Outcome::Success) {
        // In the order of the list, and before the callback, which may read the cache; RestTest
        // reads the card ranking this way.
        for (const server_op::Write& write : answer.writes) write();
        eng::log::info(op.name, " success !!!!!");
        outcome("ok");
        switch (op.group) {
            case Group::Plain:
            case Group::CheckPoint:
            case Group::Silent:
                callPlain(callback);
                break;
            case Group::Refusable:
                // Refusable hands over nullopt because text in that group means a refusal;
                // LoginBonus and Login hand over the answer's own result.
                callText(callback, std::nullopt);
                break;
            case Group::LoginBonus:
            case Group::Login:
                callText(callback, answer.result);
                break;
            case Group::Draw:
                callDraw(callback, answer.result, std::nullopt);
                break;
        }
        co_return;
    }

    if (op.logRefusal) eng::log::info("RESTCall ERROR ", answer.result.value_or(""));
    const bool refused = answer.outcome == AnswerReading::Outcome::Refusal;
    outcome((refused ? "refused, code " : "server trouble, code ") + std::to_string(answer.errorCode) +
            (refused && op.logRefusal ? ": " + answer.result.value_or("") : std::string()));
    // From here the answer was readable but not a success. There is no default case, so a new
    // Group needs a case in this switch and the one above, or its caller gets no callback.
    switch (op.group) {
        case Group::Silent:
            // No dialog and no callback: the caller of a silent operation learns of success only.
            co_return;
        case Group::Plain:
        case Group::Login:
            // A refusal is treated like a broken connection here: the callback waits for a repeat
            // that succeeds.
            RaiseConnectionFailure(std::move(retry));
            co_return;
        case Group::CheckPoint:
            if (refused) {
                // A refused check point counts as done: the caller goes on as after a success, but
                // the answer's writes are not run.
                callPlain(callback);
            } else {
                RaiseConnectionFailure(std::move(retry));
            }
            co_return;
        case Group::Refusable:
        case Group::LoginBonus:
        case Group::Draw:
            if (!refused) {
                RaiseConnectionFailure(std::move(retry));
                co_return;
            }
            // A refusal can carry writes too; they run before the text reaches the caller, as on
            // success.
            for (const server_op::Write& write : answer.writes) write();
            if (op.group == Group::Draw) {
                callDraw(callback, std::nullopt, answer.result);
            } else {
                callText(callback, answer.result);
            }
            co_return;
    }
}

void ServerAPIManager::RaiseConnectionFailure(Retry retry) {
    ServerAPIManager* manager = GetInstance();
    // Queued before the dialog is shown so that its OK finds the run in the list.
    manager->m_failed.push_back(std::move(retry));
    // The dialog is one object: its OK repeats every run waiting on it, so no
    // caller is left without an answer when a later failure takes the button.
    const auto shown = ServerUiHooks::ShowConnectionFailure(manager->UIMsg_ServerDisconnect, [] {
        // Looks up the manager instead of capturing it; the button may be pressed after it is
        // gone, and then no new one is made.
        if (auto* m = eng::existingSingleton<ServerAPIManager>()) m->RetryFailedOperations();
    });
    // A refused dialog gives no button to repeat this run, so it is taken out again and a later
    // dialog does not repeat it.
    if (shown == ServerUiHooks::Shown::Refused) manager->m_failed.pop_back();
}

void ServerAPIManager::RetryFailedOperations() {
    // The list is emptied before the restarts because a repeated run that fails again adds itself
    // to m_failed; walking that same vector meanwhile would break the loop. The runs are started
    // in the order they failed.
    std::vector<Retry> runs = std::move(m_failed);
    m_failed.clear();
    for (Retry& r : runs) Start(std::move(r.spec), std::move(r.args), std::move(r.callback));
}

// ---------------------------------------------------------------------------
// The operations

void ServerAPIManager::GetClientInfo(Callback callback) { startRoutine(_GetClientInfo(std::move(callback))); }
eng::Routine ServerAPIManager::_GetClientInfo(Callback callback) {
    // Not a coroutine itself: it only passes on the routine Run gives. The arguments are moved
    // into Run's by-value parameters, so nothing in the routine refers to this call's stack. The
    // other underscored methods here work the same way.
    return Run(ops::GetClientInfo(), {}, plain(std::move(callback)));
}

void ServerAPIManager::CustomerSupport(std::string account, std::string title, std::string message,
                                       std::string email, std::string phone, Callback callback) {
    startRoutine(_CustomerSupport(std::move(account), std::move(title), std::move(message), std::move(email),
                                  std::move(phone), std::move(callback)));
}
eng::Routine ServerAPIManager::_CustomerSupport(std::string account, std::string title, std::string message,
                                                std::string email, std::string phone, Callback callback) {
    ServerParams p;
    p.add("account", std::move(account));
    p.add("title", std::move(title));
    p.add("message", std::move(message));
    p.add("email", std::move(email));
    p.add("phone", std::move(phone));
    return Run(ops::CustomerSupport(), std::move(p), plain(std::move(callback)));
}

void ServerAPIManager::Login(std::string loginType, std::string loginToken, TextCallback callback) {
    startRoutine(_Login(std::move(loginType), std::move(loginToken), std::move(callback)));
}
eng::Routine ServerAPIManager::_Login(std::string loginType, std::string loginToken, TextCallback callback) {
    ServerParams p;
    p.add("loginType", std::move(loginType));
    p.add("loginToken", std::move(loginToken));
    p.add("deviceType", "Android");
    // The push token is read once, here; a repeat after a failure sends the same token, since it
    // works from the copied parameters.
    p.add("deviceToken", ServerUiHooks::PushToken());
    return Run(ops::Login(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::TransferAccount(std::string oldToken, std::string newToken, TextCallback callback) {
    startRoutine(_TransferAccount(std::move(oldToken), std::move(newToken), std::move(callback)));
}
eng::Routine ServerAPIManager::_TransferAccount(std::string oldToken, std::string newToken, TextCallback callback) {
    ServerParams p;
    p.add("oldToken", std::move(oldToken));
    p.add("newToken", std::move(newToken));
    return Run(ops::TransferAccount(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::GetUserData(Callback callback) { startRoutine(_GetUserData(std::move(callback))); }
eng::Routine ServerAPIManager::_GetUserData(Callback callback) {
    return Run(ops::GetUserData(), {}, plain(std::move(callback)));
}

void ServerAPIManager::TutorialComplete(int tutorialID, std::string param1, std::string param2,
                                        TextCallback callback) {
    startRoutine(_TutorialComplete(tutorialID, std::move(param1), std::move(param2), std::move(callback)));
}
eng::Routine ServerAPIManager::_TutorialComplete(int tutorialID, std::string param1, std::string param2,
                                                 TextCallback callback) {
    ServerParams p;
    // The cast fixes the parameter at 32 bits whatever the width of int.
    p.add("tutorialID", int32_t(tutorialID));
    p.add("param1", std::move(param1));
    p.add("param2", std::move(param2));
    return Run(ops::TutorialComplete(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::ChangeUserName(std::string firstName, std::string lastName, TextCallback callback) {
    startRoutine(_ChangeUserName(std::move(firstName), std::move(lastName), std::move(callback)));
}
eng::Routine ServerAPIManager::_ChangeUserName(std::string firstName, std::string lastName, TextCallback callback) {
    ServerParams p;
    p.add("firstName", std::move(firstName));
    p.add("lastName", std::move(lastName));
    return Run(ops::ChangeUserName(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::SetFlag(std::string flagName, Callback callback) {
    startRoutine(_SetFlag(std::move(flagName), std::move(callback)));
}
eng::Routine ServerAPIManager::_SetFlag(std::string flagName, Callback callback) {
    ServerParams p;
    p.add("flag", std::move(flagName));
    return Run(ops::SetFlag(), std::move(p), plain(std::move(callback)));
}

void ServerAPIManager::WatchPevoAD(std::string adKey, Callback callback) {
    startRoutine(_WatchPevoAD(std::move(adKey), std::move(callback)));
}
eng::Routine ServerAPIManager::_WatchPevoAD(std::string adKey, Callback callback) {
    ServerParams p;
    p.add("adKey", std::move(adKey));
    return Run(ops::WatchPevoAD(), std::move(p), plain(std::move(callback)));
}

void ServerAPIManager::EnterMyPage(Callback callback) { startRoutine(_EnterMyPage(std::move(callback))); }
eng::Routine ServerAPIManager::_EnterMyPage(Callback callback) {
    return Run(ops::EnterMyPage(), {}, plain(std::move(callback)));
}

void ServerAPIManager::StoryCheckPoint(int chapterID, std::string labelID, int penaltyScore, Callback callback) {
    startRoutine(_StoryCheckPoint(chapterID, std::move(labelID), penaltyScore, std::move(callback)));
}
eng::Routine ServerAPIManager::_StoryCheckPoint(int chapterID, std::string labelID, int penaltyScore,
                                                Callback callback) {
    ServerParams p;
    p.add("chapterID", int32_t(chapterID));
    p.add("labelID", std::move(labelID));
    p.add("penaltyScore", int32_t(penaltyScore));
    return Run(ops::StoryCheckPoint(), std::move(p), plain(std::move(callback)));
}

void ServerAPIManager::ReceiveLoginBonus(bool isDouble, TextCallback callback) {
    startRoutine(_ReceiveLoginBonus(isDouble, std::move(callback)));
}
eng::Routine ServerAPIManager::_ReceiveLoginBonus(bool isDouble, TextCallback callback) {
    ServerParams p;
    // Added in both cases, so false is sent as a value rather than as an absent parameter.
    p.add("isDouble", isDouble);
    return Run(ops::ReceiveLoginBonus(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::StartAdsGachaForTicket(DrawCallback callback) {
    startRoutine(_StartAdsGachaForTicket(std::move(callback)));
}
eng::Routine ServerAPIManager::_StartAdsGachaForTicket(DrawCallback callback) {
    // The draw wrapper fits only an operation of the Draw group, whose callback gets the result
    // first or a refusal's text second, with nullopt in the other place.
    return Run(ops::StartAdsGachaForTicket(), {}, draw(std::move(callback)));
}
