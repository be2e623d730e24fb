#include "tools/standin/AccountOperations.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/util/Utf8.h"

namespace standin {

// The page addresses are made by appending "/Web/..." to cdnUrl, so it is expected without a slash
// at its end. timeTicks is only a place holder here; getClientInfo writes the current time over
// it.
nlohmann::json defaultClientInfo(const std::string& cdnUrl) {
    nlohmann::json info = {
        {"server_id", "standin-1"},
        {"game_version_ios", "1.0.0"},
        {"min_game_version_ios", "1.0.0"},
        {"game_version_android", "1.0.0"},
        {"min_game_version_android", "1.0.0"},
        {"terms_of_service_url", cdnUrl + "/Web/terms.html"},
        {"cdn_url", cdnUrl},
        {"check_clientData_md5", true},
        {"timeTicks", 0},
        {"app_store_url", cdnUrl + "/Web/store_ios.html"},
        {"google_play_url", cdnUrl + "/Web/store_android.html"},
        {"news_url", cdnUrl + "/Web/news.html"},
        {"how_to_play_in_game_url", cdnUrl + "/Web/how_to_play_in_game.html"},
        {"how_to_play_main_menu_url", cdnUrl + "/Web/how_to_play.html"},
        {"consumer_support_email", "support@standin.invalid"},
    };
    // The 40 advertising unit ids, prefix outermost, then network, platform, placement.
    for (const char* prefix : {"ad", "interstitial_ad"}) {
        for (const char* net : {"fb", "admob"}) {
            for (const char* platform : {"android", "ios"}) {
                for (const char* placement : {"double_login_bonus", "ad_login_bonus", "ticket_gacha",
                                              "additional_ticket_gacha", "appeal_time_bonus"}) {
                    // For example "ad", "fb", "android" and "ticket_gacha" give the key
                    // "ad_fb_android_ticket_gacha" with the value
                    // "standin-ad_fb_android_ticket_gacha". The five placements are also the keys
                    // that watchPevoAD accepts.
                    const std::string name =
                        std::string(prefix) + "_" + net + "_" + platform + "_" + placement;
                    info[name] = "standin-" + name;
                }
            }
        }
    }
    return info;
}

namespace {

// Works on a copy, so the time written for one answer does not alter the call's clientInfo. The
// info travels as the account text, and the answer's data stays an empty object.
nlohmann::json getClientInfo(OperationCall& call) {
    nlohmann::json info = call.clientInfo;
    info["timeTicks"] = call.clock.utcMillis();
    return answer::success(nlohmann::json::object(), std::move(info));
}

// The account text of the answer is the UID; the client hands it on to the publisher SDK.
nlohmann::json login(OperationCall& call) {
    const auto type = call.text("loginType");
    const auto token = call.text("loginToken");
    if (!type || !token || type->empty() || token->empty()) return answer::refusal(answer::kInvalidParam);
    // An existing binding wins over everything else. Only when there is none does a guest's token
    // count as a UID and then as a public id, so a guest can reach an existing player by typing
    // either.
    Player* p = call.players.findByLogin(*type, *token);
    // The title's test path logs in as "guest" with a typed user id.
    if (!p && *type == "guest") {
        p = call.players.find(*token);
        if (!p) p = call.players.findByPublicId(*token);
    }
    // An unknown login, a guest's unmatched id included, is not refused but gets a new player.
    if (!p) p = &call.players.create(call.clock, call.random);
    // Binding after each way of finding the player means that the same type and token are found by
    // the first lookup next time.
    call.players.bindLogin(*type, *token, p->uid);
    return answer::success({{"UserData", p->userData.dump()}, {"FlagData", p->flags}}, p->uid);
}

// UserData goes out as JSON text inside the answer, as it does from login and the naming calls.
nlohmann::json getUserData(OperationCall& call) {
    Player* p = call.player();
    if (!p) return answer::refusal(answer::kUserNotFound);
    return answer::success({
        {"UserData", p->userData.dump()},
        {"MotedoData", p->motedoData},
        {"ItemData", p->itemData},
        {"SeriesRecords", p->seriesRecords},
        {"EpisodeRecords", p->episodeRecords},
        {"FreeCoin", p->freeCoin},
    });
}

// The stand-in's own rule for a name part: one to kMaxNameLength characters
// of valid UTF-8, no control characters and none of the words it keeps back.
// The client checks its own word list first; this is the server's last word.
constexpr size_t kMaxNameLength = 10;
constexpr std::array<std::string_view, 3> kReservedWords = {"管理員", "官方", "GM"};

// The parts are checked one by one for length and characters, but the reserved words are sought in
// family name plus given name. So family "G" with given "M" is refused as "GM", while family "M"
// with given "G" makes "MG" and passes. A new rule must choose between the parts and the joined
// name.
bool acceptableName(const std::string& first, const std::string& last) {
    for (const std::string* part : {&first, &last}) {
        // Validity is tested before length and decode, so those two only see well-formed text. The
        // limit counts characters: ten Chinese characters pass although they take 30 bytes.
        if (part->empty() || !eng::utf8::isValid(*part) || eng::utf8::length(*part) > kMaxNameLength) return false;
        for (char32_t cp : eng::utf8::decode(*part))
            if (cp < 0x20 || cp == 0x7f) return false;
    }
    const std::string full = last + first;
    return std::none_of(kReservedWords.begin(), kReservedWords.end(),
                        [&](std::string_view w) { return full.find(w) != std::string::npos; });
}

// Both naming calls answer with the whole user data, not just the changed names.
nlohmann::json userDataBlock(const Player& p) { return {{"UserData", p.userData.dump()}}; }

// The first naming: tutorial step 0, given name then family name. Any other
// step, or a player already past it, is refused with the progress the server
// has, so the client can tell a step that was already recorded.
nlohmann::json tutorialComplete(OperationCall& call) {
    Player* p = call.player();
    if (!p) return answer::refusal(answer::kUserNotFound);
    const auto id = call.integer("tutorialID");
    const auto first = call.text("param1");
    const auto last = call.text("param2");
    if (!id || !first || !last) return answer::refusal(answer::kInvalidParam);
    // A player without the field counts as being at step 0.
    const int progress = p->userData.value("tutorialProgress", 0);
    // A first call with id 0 at progress 0 goes on and sets progress to 1. Sending the same call
    // again finds 1 and is refused with tutorialProgress 1.
    if (*id != 0 || progress != 0) {
        nlohmann::json refused = answer::refusal(kWrongTutorialId);
        refused["tutorialProgress"] = progress;
        return refused;
    }
    if (!acceptableName(*first, *last)) return answer::refusal(kIllegalUserName);
    p->userData["firstName"] = *first;
    p->userData["lastName"] = *last;
    p->userData["tutorialProgress"] = 1;
    return answer::success(userDataBlock(*p));
}

// Follows the same name rules as tutorialComplete but neither reads nor moves the tutorial
// progress.
nlohmann::json changeUserName(OperationCall& call) {
    Player* p = call.player();
    if (!p) return answer::refusal(answer::kUserNotFound);
    const auto first = call.text("firstName");
    const auto last = call.text("lastName");
    if (!first || !last) return answer::refusal(answer::kInvalidParam);
    if (!acceptableName(*first, *last)) return answer::refusal(kIllegalUserName);
    p->userData["firstName"] = *first;
    p->userData["lastName"] = *last;
    return answer::success(userDataBlock(*p));
}

// Binds a new publisher login to the calling player, who must hold the old one.
nlohmann::json transferAccount(OperationCall& call) {
    Player* p = call.player();
    if (!p) return answer::refusal(answer::kUserNotFound);
    const auto oldToken = call.text("oldToken");
    const auto newToken = call.text("newToken");
    if (!oldToken || !newToken || oldToken->empty() || newToken->empty()) return answer::refusal(answer::kInvalidParam);
    if (!call.players.holdsLoginToken(p->uid, *oldToken)) return answer::refusal(kWrongOldToken);
    const Player* bound = call.players.findByLogin(kPublisherLogin, *newToken);
    // A new token already bound to this same player is accepted, so repeating a transfer is no
    // error; only another player's binding stops it.
    if (bound && bound->uid != p->uid) return answer::refusal(kAccountAlreadyLinked);
    call.players.bindLogin(kPublisherLogin, *newToken, p->uid);
    return answer::success();
}

// Only tells whether the key is a known one: nothing is recorded and the player is not changed
// here.
nlohmann::json watchPevoAD(OperationCall& call) {
    if (!call.player()) return answer::refusal(answer::kUserNotFound);
    const auto key = call.text("adKey");
    static constexpr std::array<std::string_view, 5> kRewardKeys = {
        "double_login_bonus", "ad_login_bonus", "ticket_gacha", "additional_ticket_gacha", "appeal_time_bonus"};
    if (!key || std::find(kRewardKeys.begin(), kRewardKeys.end(), *key) == kRewardKeys.end())
        return answer::refusal(answer::kInvalidParam);
    return answer::success();
}

// The home page's data, with the player's pop-ups (the reward operations add
// the rewards' side). The stand-in runs no limited-time event, so the answer
// never carries "HuntData".
nlohmann::json enterMyPage(OperationCall& call) {
    // Only notifyQueue depends on the player; the counts are fixed at 0 and the other lists are
    // empty. Notices that are not an array are answered as an empty one, so the field always holds
    // a list.
    const Player* p = call.player();
    if (!p) return answer::refusal(answer::kUserNotFound);
    return answer::success({{"MyPageData",
                             {{"presentBoxCount", 0},
                              {"missionCount", 0},
                              {"notifyQueue", p->homeNotices.is_array() ? p->homeNotices : nlohmann::json::array()},
                              {"bannerList", nlohmann::json::array()},
                              {"marqueeList", nlohmann::json::array()}}}});
}

nlohmann::json customerSupport(OperationCall& call) {
    Player* p = call.player();
    if (!p) return answer::refusal(answer::kUserNotFound);
    nlohmann::json message = nlohmann::json::object();
    // All five fields must be sent, but only "message" must have content; the others may be empty
    // texts.
    for (const char* key : {"account", "title", "message", "email", "phone"}) {
        const auto v = call.text(key);
        if (!v) return answer::refusal(answer::kInvalidParam);
        message[key] = *v;
    }
    // The reference as a string is valid because the loop has stored a string under this key.
    if (message["message"].get_ref<const std::string&>().empty()) return answer::refusal(answer::kInvalidParam);
    p->supportMessages.push_back(std::move(message));
    return answer::success();
}

nlohmann::json setFlag(OperationCall& call) {
    Player* p = call.player();
    if (!p) return answer::refusal(answer::kUserNotFound);
    const auto flag = call.text("flag");
    if (!flag || flag->empty()) return answer::refusal(answer::kInvalidParam);
    // The search keeps each flag from being added twice. Setting a flag again succeeds with the
    // same answer, and flags stay in the order in which they were first set.
    if (std::find(p->flags.begin(), p->flags.end(), *flag) == p->flags.end()) p->flags.push_back(*flag);
    return answer::success({{"flagSaved", *flag}});
}

}  // namespace

// The handlers are local to this source file, so an operation can be reached from outside only
// through its entry here.
void addAccountOperations(HandlerTable& table) {
    table["GetClientInfo"] = getClientInfo;
    table["Login"] = login;
    table["GetUserData"] = getUserData;
    table["SetFlag"] = setFlag;
    table["TransferAccount"] = transferAccount;
    table["TutorialComplete"] = tutorialComplete;
    table["ChangeUserName"] = changeUserName;
    table["WatchPevoAD"] = watchPevoAD;
    table["EnterMyPage"] = enterMyPage;
    table["CustomerSupport"] = customerSupport;
}

}  // namespace standin
