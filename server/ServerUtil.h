#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "server/ServerParams.h"

class ServerResponseObject;

// The encrypted REST transport: the only path to the game server. One call
// adds the player's id and a running token to the parameters, takes the
// gateway's session (making one with "CreateSession" first when none is
// cached), enciphers the parameters, posts the envelope, polls the reply once
// per frame, resends a request that stalls, and deciphers the answer into the
// inner JSON text that the operation decodes.
//
// The sessions, the token, the gateway override and the review flag live in
// the running engine, so a new engine starts with none of them.
class ServerUtil {
public:
    static constexpr int EXPIRE_SEC = 3300;
    static constexpr const char* kCreateSession = "CreateSession";
    static constexpr const char* kConnectFail = "errorConnectFail";
    static constexpr const char* kJsonParse = "error_JsonParse";
    static constexpr const char* kMaintenance = "error_server_is_down_for_maintenance";
    // Resend a request whose download has not moved for this long...
    static constexpr double kStallSeconds = 20.0;
    // ...or whose reply has not begun for this long.
    static constexpr double kNoResponseSeconds = 10.0;

    // One server session. The id and the key are secrets: never log them.
    struct Session {
        std::string ID;
        std::string Key;              // drives the session byte scramble
        eng::LocalTime StartTime;     // the device's local clock when stored
        std::string name;             // the gateway base address it belongs to

        template <class V>
        void fields(V& v) {
            v("ID", ID);
            v("Key", Key);
            v("StartTime", StartTime);
            v("name", name);
        }
    };

    // The reply envelope.
    struct RESTResponse {
        std::string result;
        std::string code;
        std::string error;

        // The deciphered payload of result.
        struct Result {
            std::string output;      // Base64 of the inner answer
            std::string sessionID;   // "CreateSession": Base64 of the session id
            std::string sessionKey;  // "CreateSession": the session key

            template <class V>
            void fields(V& v) {
                v("output", output);
                v("sessionID", sessionID);
                v("sessionKey", sessionKey);
            }
        };

        template <class V>
        void fields(V& v) {
            v("result", result);
            v("code", code);
            v("error", error);
        }
    };

    // What one reply text says, read without any network, so it can be fed
    // arbitrary bytes.
    struct [[nodiscard]] ReplyReading {
        enum class Kind {
            NoReply,        // empty, or no envelope at all: resend
            EnvelopeError,  // text holds the envelope's error
            Maintenance,    // text holds the envelope's code
            NewSession,     // "CreateSession" answered with a usable session
            Output,         // text holds the inner answer (may be empty)
            Nothing,        // neither error nor result
            Unreadable,     // the payload cannot be deciphered or read
        };
        Kind kind = Kind::NoReply;
        std::string text;
        RESTResponse envelope;
        Session session;  // for NewSession: ID and Key
        std::string why;  // for Unreadable: what failed, without any of the text
    };
    // sessionKey is the call's session key; "CreateSession" uses the pre-session key instead.
    [[nodiscard]] static ReplyReading ReadReply(std::string_view functionName, std::string_view replyText,
                                  std::string_view sessionKey);

    // The call every operation makes: adds "UID" (once the user data is cached)
    // when absent, takes the review gateway when review mode is on and the
    // normal one otherwise, and runs the call on it. param gains "token".
    static eng::Routine RESTCall(std::string functionName, std::shared_ptr<ServerParams> param,
                                 std::shared_ptr<ServerResponseObject> output);
    // One call on one gateway base address.
    static eng::Routine RESTCall(std::string host, std::string functionName, std::shared_ptr<ServerParams> param,
                                 std::shared_ptr<ServerResponseObject> output);

    // The gateway's session; one older than EXPIRE_SEC by the device's clock is removed first.
    [[nodiscard]] static std::optional<Session> GetSession(const std::string& host);
    static void SetSession(Session session);
    static void RemoveSession(const std::string& host);
    static void ClearSession();

    // The next request token: random on first use (and after coming round to
    // 0), then one more each time, wrapping at 32 bits.
    static int32_t GenToken();
    // The last token handed out; 0 before the first.
    static int32_t& TOKEN();
    // The JSON object of the parameters, keys in order, non-ASCII as \u escapes.
    static std::string JsonBuilder(const ServerParams& param);

    // "https://" + the gateway host of the build + "/", unless overridden.
    static std::string GetDefaultGateWay();
    static std::string GetDefaultAuditGateWay();
    static std::string GetServerProtocol() { return "https"; }
    // True when the normal gateway has a live session with an id.
    static bool IsLogin();
    // Waits one frame and leaves output alone.
    static eng::Routine LoginProcessing(int seqID, std::shared_ptr<ServerResponseObject> output);

    // For tests and local play against a stand-in server: the base addresses
    // of the two gateways (each ending in "/", for example
    // "https://127.0.0.1:47610/") and a PEM file of certificates to trust in
    // addition to the system's (empty for none). Kept by the running engine.
    static void SetGatewayOverride(std::string normalBase, std::string reviewBase, std::string caFile);
    static void ClearGatewayOverride();

    // Review mode, set by the title scene: calls go to the review gateway.
    static void SetReviewMode(bool on);
    static bool IsReviewMode();

private:
    enum class Recovery { Allowed, Used };
    static eng::Routine Call(std::string host, std::string functionName, std::shared_ptr<ServerParams> param,
                             std::shared_ptr<ServerResponseObject> output, Recovery recovery);
    static eng::Routine MakeSession(std::string host, std::shared_ptr<ServerResponseObject> output,
                                    std::shared_ptr<std::optional<Session>> made);
};

// The outcome of one server call, made new by the operation and filled by the transport.
class ServerResponseObject {
public:
    // The inner answer's JSON text, a marker (kConnectFail, kJsonParse) or the server's error text.
    std::string Result;
    bool IsFailed = true;
    // The reply envelope, on server-side failures.
    std::optional<ServerUtil::RESTResponse> Status;
    bool IsDisconnect = false;
    // The call ended in the server's maintenance answer; its dialog is already up.
    bool IsMaintenance = false;

    void Init() { *this = ServerResponseObject(); }
};
