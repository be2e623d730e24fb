/*
 * Carries a server call from its parameters to an outcome. Call() finds or makes the session of
 * the host, enciphers the parameters with its key, posts them and lets ReadReply() sort the
 * answer; the kind it gives decides between an end, another send and a new session. MakeSession()
 * goes through the same Call() with the session-creating function and stores what comes back.
 * Sessions, the token counter, the gateway override and the review flag live in TransportState.
 * The calls are routines that wait on frames, so another call can change that state during a
 * co_await.
 */
#include "server/ServerUtil.h"

#include <map>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunLog.h"
#include "engine/net/HttpClient.h"
#include "engine/util/Json.h"
#include "server/BuildSettings.h"
#include "server/DeEncode.h"
#include "server/ServerResCache.h"
#include "server/ServerUiHooks.h"

namespace {

// What the Parts keep in static fields, kept by the running engine instead.
class TransportState final : public eng::EngineService {
public:
    explicit TransportState(eng::Engine&) {}

    // One optional holds all three values, so both addresses and the certificate file are set and
    // cleared together.
    struct GatewayOverride {
        std::string normalBase;
        std::string reviewBase;
        std::string caFile;
    };

    // Keyed by the full base address, so the normal and the review gateway each have a session of
    // their own.
    std::map<std::string, ServerUtil::Session> sessions;
    // 0 means that no token has been drawn yet.
    int32_t token = 0;
    std::optional<GatewayOverride> gatewayOverride;
    bool review = false;
};

TransportState& state() { return eng::Engine::current().service<TransportState>(); }

const eng::FrameTime& frameTime() { return eng::Engine::current().time(); }

// Checks the whole text as strict UTF-8: the lead byte tells how many bytes follow, and their low
// six bits build up the code point. An empty text passes.
bool isUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        // Where char is signed, a byte such as 0xE2 would be negative without this cast and would
        // pass as ASCII below.
        const auto c = uint8_t(s[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte (0x80 to 0xBF) in the lead place, or a byte from 0xF8 up.
            return false;
        }
        // i + extra is the index of the last byte needed: with i = 0 and extra = 2, a size of 3
        // passes and a size of 2 is cut short.
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = uint8_t(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            // For E2 82 AC: the lead gives 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364,
            // which is U+20AC.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

// Copies the bytes as they are; ReadReply() checks afterwards with isUtf8() that they are text.
std::string textOf(const DeEncode::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The gateway host is a build setting and must not reach the log, but curl's
// error texts often name it.
std::string withoutHost(std::string text, const std::string& baseAddress) {
    std::string_view host = baseAddress;
    // Cuts the address down to the bare host name: first the scheme with its "://" goes, then
    // everything from the port or the path on.
    if (const auto scheme = host.find("://"); scheme != std::string_view::npos) host.remove_prefix(scheme + 3);
    if (const auto end = host.find_first_of(":/"); end != std::string_view::npos) host = host.substr(0, end);
    // An empty search text is found at every position, so the loop below would insert without end.
    if (host.empty()) return text;
    for (size_t at = text.find(host); at != std::string::npos; at = text.find(host, at)) {
        text.replace(at, host.size(), "<gateway>");
        // 9 is the length of "<gateway>". Searching on behind it keeps a host name that occurs in
        // that word from being replaced again and again.
        at += 9;
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Sessions, tokens, gateways

std::optional<ServerUtil::Session> ServerUtil::GetSession(const std::string& host) {
    // Gives a copy, so a caller's session stays usable when the stored one is removed or replaced.
    // An expired entry is erased on the way, which makes the next call create a new session.
    auto& sessions = state().sessions;
    const auto it = sessions.find(host);
    if (it == sessions.end()) return std::nullopt;
    const double age = eng::Engine::current().wallClock().now().secondsSince(it->second.StartTime);
    if (age > EXPIRE_SEC) {
        sessions.erase(it);
        return std::nullopt;
    }
    return it->second;
}

void ServerUtil::SetSession(Session session) {
    // The key is copied out first, because the session it comes from is moved in the same call.
    std::string name = session.name;
    state().sessions.insert_or_assign(std::move(name), std::move(session));
}

void ServerUtil::RemoveSession(const std::string& host) { state().sessions.erase(host); }

void ServerUtil::ClearSession() { state().sessions.clear(); }

// Gives the stored counter itself, so GenToken() changes it through this reference.
int32_t& ServerUtil::TOKEN() { return state().token; }

// The first call draws a random start and later calls count up by one. 0 stands for "not drawn",
// so a counter that comes round from -1 to 0 is drawn anew at the next call.
int32_t ServerUtil::GenToken() {
    int32_t& token = TOKEN();
    if (token == 0) {
        token = int32_t(eng::Engine::current().random().range64(0, 2147483646));
    } else {
        // Unsigned arithmetic wraps by definition; the conversion back is modular.
        token = int32_t(uint32_t(token) + 1u);
    }
    return token;
}

std::string ServerUtil::JsonBuilder(const ServerParams& param) {
    // The ordered object keeps the keys in the order of the parameters; the plain json type would
    // sort them.
    auto object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : param.entries()) {
        // Each value keeps its JSON type: the text "5" is written as "5", the integer 5 as 5 and a
        // null as null.
        std::visit(
            [&, &key = key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::nullptr_t>) {
                    object[key] = nullptr;
                } else {
                    object[key] = v;
                }
            },
            value);
    }
    return eng::json::writeAscii(object);
}

// The closing slash matters, since Call() appends the function name directly; a base given to
// SetGatewayOverride() must end in one too. The same text is the key of the session.
std::string ServerUtil::GetDefaultGateWay() {
    const auto& o = state().gatewayOverride;
    return o ? o->normalBase : "https://" + build_settings::gateway_host() + "/";
}

std::string ServerUtil::GetDefaultAuditGateWay() {
    const auto& o = state().gatewayOverride;
    return o ? o->reviewBase : "https://" + build_settings::audit_gateway_host() + "/";
}

void ServerUtil::SetGatewayOverride(std::string normalBase, std::string reviewBase, std::string caFile) {
    state().gatewayOverride = TransportState::GatewayOverride{std::move(normalBase), std::move(reviewBase),
                                                              std::move(caFile)};
}

void ServerUtil::ClearGatewayOverride() { state().gatewayOverride.reset(); }

void ServerUtil::SetReviewMode(bool on) { state().review = on; }

bool ServerUtil::IsReviewMode() { return state().review; }

// Asking can change the state, because GetSession() drops a session that has expired.
bool ServerUtil::IsLogin() {
    const auto session = GetSession(GetDefaultGateWay());
    return session && !session->ID.empty();
}

eng::Routine ServerUtil::LoginProcessing(int, std::shared_ptr<ServerResponseObject>) { co_await eng::nextFrame(); }

// ---------------------------------------------------------------------------
// Reading a reply

ServerUtil::ReplyReading ServerUtil::ReadReply(std::string_view functionName, std::string_view replyText,
                                               std::string_view sessionKey) {
    using Kind = ReplyReading::Kind;
    // Works from the outside in: envelope, cipher, payload, Base64, text. It changes no session
    // and sends nothing; Call() acts on the kind.
    ReplyReading r;
    // Only the kind and the reason are set, so the envelope read so far stays in r and Call() can
    // hand it on as the Status.
    auto unreadable = [&](const char* why) {
        r.kind = Kind::Unreadable;
        r.why = why;
        return r;
    };

    // A reply that is no envelope at all (not JSON, as an error page of a
    // proxy would be, or JSON of another shape) is taken as no reply and sent
    // again, like an empty one; the call never stops without an outcome.
    if (replyText.empty() || !eng::json::decodeText(replyText, r.envelope)) return r;
    const RESTResponse& envelope = r.envelope;
    // The error goes first: an envelope with an error ends here, whatever its result holds.
    if (!envelope.error.empty()) {
        r.kind = Kind::EnvelopeError;
        r.text = envelope.error;
        return r;
    }
    // The maintenance mark arrives as plain text, so it must be caught before the result is
    // deciphered. The text for the dialog is in the code field.
    if (envelope.result == kMaintenance) {
        r.kind = Kind::Maintenance;
        r.text = envelope.code;
        return r;
    }
    if (envelope.result.empty()) {
        r.kind = Kind::Nothing;
        return r;
    }

    // A session-creating reply comes before any session key exists, so it is read with the key and
    // IV of the build settings; every other reply needs the key of its session.
    const bool creating = functionName == kCreateSession;
    DeEncode::TextResult plain;
    if (creating) {
        plain = DeEncode::Decrypt(envelope.result, build_settings::session_crypt_key(),
                                  build_settings::session_crypt_iv());
    } else {
        if (sessionKey.empty()) return unreadable("no session key");
        // The compression setting must match the one Call() enciphers with.
        plain = DeEncode::DecryptFast(envelope.result, sessionKey, DeEncode::Compression::None);
    }
    if (!plain) return unreadable("the result does not decipher");
    RESTResponse::Result payload;
    if (!eng::json::decodeText(plain.value, payload)) return unreadable("the payload is not a payload object");

    if (creating) {
        // Without an id or a key there is no session to keep; a key is never empty.
        if (payload.sessionID.empty() || payload.sessionKey.empty()) return unreadable("the session is incomplete");
        // Only the id is wrapped in Base64 here; the key is kept just as it arrived.
        const auto id = DeEncode::FromBase64(payload.sessionID);
        if (!id || id->empty()) return unreadable("the session id is not Base64");
        std::string idText = textOf(*id);
        if (!isUtf8(idText)) return unreadable("the session id is not text");
        r.kind = Kind::NewSession;
        r.session.ID = std::move(idText);
        r.session.Key = std::move(payload.sessionKey);
        return r;
    }
    r.kind = Kind::Output;
    // An empty output is a valid answer with an empty text, not a failure.
    if (payload.output.empty()) return r;
    const auto output = DeEncode::FromBase64(payload.output);
    if (!output) return unreadable("the output is not Base64");
    r.text = textOf(*output);
    // Base64 can carry any bytes, so the text is checked before it reaches a JSON reader or the
    // caller.
    if (!isUtf8(r.text)) return unreadable("the output is not text");
    return r;
}

// ---------------------------------------------------------------------------
// One call

eng::Routine ServerUtil::RESTCall(std::string functionName, std::shared_ptr<ServerParams> param,
                                  std::shared_ptr<ServerResponseObject> output) {
    if (!param) param = std::make_shared<ServerParams>();
    if (!output) output = std::make_shared<ServerResponseObject>();
    // The player's id is added only when a player is cached and the caller gave none. It goes into
    // the caller's own object, so a param used again still carries it.
    if (const auto& user = ServerResCache::UserData(); user && !param->has("UID")) param->add("UID", user->UID);
    // The gateway is chosen now: a switch to review mode later does not move this call.
    std::string host = IsReviewMode() ? GetDefaultAuditGateWay() : GetDefaultGateWay();
    co_await Call(std::move(host), std::move(functionName), std::move(param), std::move(output), Recovery::Allowed);
}

eng::Routine ServerUtil::RESTCall(std::string host, std::string functionName, std::shared_ptr<ServerParams> param,
                                  std::shared_ptr<ServerResponseObject> output) {
    // The host is used as given and no UID is added.
    co_await Call(std::move(host), std::move(functionName), std::move(param), std::move(output), Recovery::Allowed);
}

eng::Routine ServerUtil::MakeSession(std::string host, std::shared_ptr<ServerResponseObject> output,
                                     std::shared_ptr<std::optional<Session>> made) {
    // A separate output keeps the session key out of the caller's result; only a failure is copied
    // across.
    auto sessionOutput = std::make_shared<ServerResponseObject>();
    // Recovery::Used and the creating name both keep this inner call from asking for a session
    // again.
    co_await Call(host, kCreateSession, std::make_shared<ServerParams>(), sessionOutput, Recovery::Used);
    if (sessionOutput->IsFailed || sessionOutput->IsDisconnect) {
        output->IsFailed = true;
        output->IsDisconnect = sessionOutput->IsDisconnect;
        output->IsMaintenance = sessionOutput->IsMaintenance;
        output->Result = sessionOutput->Result;
        co_return;
    }
    Session session;
    // Call() hands the new session over as JSON text, so it is decoded again here and checked for
    // its two needed fields.
    if (!eng::json::decodeText(sessionOutput->Result, session) || session.ID.empty() || session.Key.empty()) {
        eng::log::error("server: the new session cannot be read");
        output->IsFailed = true;
        output->Result = kJsonParse;
        co_return;
    }
    // The age that GetSession() measures counts from here, by the local clock.
    session.StartTime = eng::Engine::current().wallClock().now();
    eng::runLog("server", "a new session on the ", host == GetDefaultAuditGateWay() ? "review" : "normal", " gateway");
    // The name must be set before SetSession(), which uses it as the key.
    session.name = host;
    SetSession(session);
    *made = std::move(session);
}

eng::Routine ServerUtil::Call(std::string host, std::string functionName, std::shared_ptr<ServerParams> param,
                              std::shared_ptr<ServerResponseObject> output, Recovery recovery) {
    if (!param) param = std::make_shared<ServerParams>();
    if (!output) output = std::make_shared<ServerResponseObject>();
    const bool creating = functionName == kCreateSession;

    std::optional<Session> session = GetSession(host);
    // The creating call must pass by here without a session, or it would call MakeSession()
    // without end.
    if (!session && !creating) {
        auto made = std::make_shared<std::optional<Session>>();
        co_await MakeSession(host, output, made);
        // MakeSession() has already written the failure into output.
        if (!*made) co_return;
        // This call keeps the session it made, even if another call stores a newer one.
        session = **made;
    }

    // Done after the session is made, because that call takes a token too: with the counter at
    // 500, the creation sends 501 and this call 502, if no other call comes between. A token
    // already in param stays, so the second send after a 401 repeats it.
    if (!param->has("token")) param->add("token", GenToken());

    eng::HttpOptions options;
    options.headers = {{"X-Parse-Application-Id", build_settings::sid()},
                       {"X-Parse-REST-API-Key", build_settings::rest_id()},
                       {"Content-Type", "application/json;charset=utf-8"}};
    if (const auto& o = state().gatewayOverride) options.extraCaFile = o->caFile;

    const std::string message = JsonBuilder(*param);
    // With a session its own key is used, otherwise the key and IV of the build settings, in step
    // with the choice in ReadReply().
    const DeEncode::TextResult cipher =
        session ? DeEncode::EncryptFast(message, session->Key, DeEncode::Compression::None)
                : DeEncode::EncryptString(message, build_settings::session_crypt_key(),
                                          build_settings::session_crypt_iv());
    if (!cipher) {
        // Only a key of the wrong form gets here; no resend could ever help.
        eng::log::error("server: the parameters of ", functionName, " cannot be enciphered");
        output->IsFailed = true;
        output->IsDisconnect = true;
        output->Result = kConnectFail;
        co_return;
    }
    // Only the parameters are enciphered; the session id travels beside them in the outer object.
    ServerParams envelope;
    if (session) envelope.add("sessionID", session->ID);
    envelope.add("param", cipher.value);
    // Body and address are built once, before the loop, so each resend carries the same bytes and
    // the same token.
    const std::string body = JsonBuilder(envelope);
    const std::string url = host + functionName;

    for (;;) {
        // These waits also run before a resend, so a server that answers with nothing cannot hold
        // up the frame in a tight loop.
        co_await eng::endOfFrame();
        co_await eng::nextFrame();
        // Dropping an earlier request of this loop stops it: its answer would go unheard anyway.
        std::shared_ptr<eng::HttpRequest> request =
            eng::Engine::current().service<eng::HttpClient>().post(url, body, options);
        const double startTime = frameTime().unscaledTime;
        double lastTime = startTime;
        float lastProgress = 0;
        double idleTime = 0;
        bool resend = false;
        while (!request->done()) {
            co_await eng::nextFrame();
            // The request may have finished during the wait; without this test a finished answer
            // could still be taken for a stall.
            if (request->done()) break;
            const double now = frameTime().unscaledTime;
            const double elapsed = now - lastTime;
            if (elapsed > kStallSeconds) {
                eng::log::warn(creating ? "timeout_create_session Retry: " : "Retry: ", functionName, ": ", elapsed);
                eng::runLog("server", functionName, ": no progress for ", int(elapsed), " s; sent again");
                resend = true;
                break;
            }
            const float progress = request->progress();
            // The stall clock restarts only when the progress grows. If it last grew at 10 s and
            // the time is now 13 s, elapsed is 3 s.
            if (progress - lastProgress > 0) lastTime = now;
            // A second clock adds up the frames in which the progress is still 0. Both run at the
            // start, and the first to pass its limit causes the resend.
            if (progress == 0) {
                idleTime += frameTime().unscaledDeltaTime;
                if (idleTime > kNoResponseSeconds) {
                    eng::log::warn("timeout_no_response Retry: ", functionName, ": ", idleTime);
                    eng::runLog("server", functionName, ": nothing arrived for ", int(idleTime), " s; sent again");
                    resend = true;
                    break;
                }
            }
            lastProgress = progress;
        }
        if (resend) continue;

        eng::log::info("Done: ", functionName, ": ", frameTime().unscaledTime - startTime, " p:", request->progress());
        // A transport error ends the call as disconnected and is not sent again here; resends are
        // for stalls and for replies without an envelope.
        if (!request->error().empty()) {
            eng::log::error(functionName, ":err:", withoutHost(request->error(), host));
            output->IsFailed = true;
            output->IsDisconnect = true;
            output->Result = kConnectFail;
            co_return;
        }
        // Set before the reply is sorted, so the good outcomes below need not touch it; each
        // failing one sets it again.
        output->IsFailed = false;

        ReplyReading reading = ReadReply(functionName, request->text(), session ? session->Key : std::string());
        // The reading owns its texts, so the request can go before a resend or a dialog.
        request.reset();
        switch (reading.kind) {
            case ReplyReading::Kind::NoReply:
                eng::log::warn("Server Response Nothing ~ Try Again!");
                continue;
            case ReplyReading::Kind::EnvelopeError:
                eng::log::info("error:", reading.text);
                // Recovery::Allowed holds only for the first send. The second runs with Used, so
                // another 401 falls through and is reported as an ordinary error.
                if (reading.text == "401" && session && !creating && recovery == Recovery::Allowed) {
                    // The server no longer knows the session: one new session, one more send.
                    eng::runLog("server", functionName, ": the session is no longer known (401); a new one, one more send");
                    RemoveSession(host);
                    auto made = std::make_shared<std::optional<Session>>();
                    co_await MakeSession(host, output, made);
                    if (!*made) co_return;
                    output->Init();
                    // The same param is enciphered again, now under the new session's key, which
                    // the inner Call() finds by the host.
                    co_await Call(host, functionName, param, output, Recovery::Used);
                    co_return;
                }
                output->Result = std::move(reading.text);
                output->IsFailed = true;
                // The error text was copied out of the envelope, so moving it into Result leaves
                // the Status complete.
                output->Status = std::move(reading.envelope);
                co_return;
            case ReplyReading::Kind::Maintenance:
                output->IsFailed = true;
                output->IsMaintenance = true;
                // Without a dialog the hook logs it; the call ends as maintenance either way.
                (void)ServerUiHooks::ShowMaintenance(reading.text);
                co_return;
            case ReplyReading::Kind::NewSession:
                // The session goes out as text in Result, the one channel a call has;
                // MakeSession() decodes and stores it.
                output->Result = eng::json::writeAscii(eng::json::encode(reading.session));
                co_return;
            case ReplyReading::Kind::Output:
                output->Result = std::move(reading.text);
                co_return;
            case ReplyReading::Kind::Nothing:
                // An envelope without error and result counts as a success, and Result is left
                // untouched.
                co_return;
            case ReplyReading::Kind::Unreadable:
                eng::log::error("server: the answer of ", functionName, " cannot be read: ", reading.why);
                output->IsFailed = true;
                output->Result = kJsonParse;
                output->Status = std::move(reading.envelope);
                // The session may be what is wrong; the next call starts a new one.
                RemoveSession(host);
                co_return;
        }
    }
}
