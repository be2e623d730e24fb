#include "tools/standin/AccountOperations.h"

namespace standin {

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
    Player* p = call.players.findByLogin(*type, *token);
    // The title's test path logs in as "guest" with a typed user id.
    if (!p && *type == "guest") {
        p = call.players.find(*token);
        if (!p) p = call.players.findByPublicId(*token);
    }
    if (!p) p = &call.players.create(call.clock, call.random);
    call.players.bindLogin(*type, *token, p->uid);
    return answer::success({{"UserData", p->userData.dump()}, {"FlagData", p->flags}}, p->uid);
}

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

nlohmann::json setFlag(OperationCall& call) {
    Player* p = call.player();
    if (!p) return answer::refusal(answer::kUserNotFound);
    const auto flag = call.text("flag");
    if (!flag || flag->empty()) return answer::refusal(answer::kInvalidParam);
    if (std::find(p->flags.begin(), p->flags.end(), *flag) == p->flags.end()) p->flags.push_back(*flag);
    return answer::success({{"flagSaved", *flag}});
}

}  // namespace

void addAccountOperations(HandlerTable& table) {
    table["GetClientInfo"] = getClientInfo;
    table["Login"] = login;
    table["GetUserData"] = getUserData;
    table["SetFlag"] = setFlag;
}

}  // namespace standin
