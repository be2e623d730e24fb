#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "server/records/ClientInfoRecords.h"
#include "server/records/CollectionRecords.h"
#include "server/records/HomeRecords.h"
#include "server/records/StoryRecords.h"
#include "server/records/UserRecords.h"

// The in-memory copy of the player's last server state. Only the server
// operations write it (the player status makes a few local writes); every
// screen reads it. It is never stored.
//
// One set of slots lives in the running engine, so a new engine starts with
// every record slot absent and every list slot empty. The slots are reached
// through the static accessors below. A record slot holds a shared object: a
// replace puts a new object into the slot, so a screen that kept the old one
// keeps reading the old values, while merges and field writes change the
// cached object in place.
class ServerResCache final : public eng::EngineService {
public:
    explicit ServerResCache(eng::Engine&) {}

    // The running engine's cache.
    static ServerResCache& instance();

    static std::shared_ptr<ResGetClientInfo>& ClientInfo() { return instance().m_clientInfo; }
    static std::shared_ptr<ResGetUserData>& UserData() { return instance().m_userData; }
    static std::shared_ptr<ResGetMotedoData>& MotedoData() { return instance().m_motedoData; }
    static std::shared_ptr<ResGetItemData>& ItemData() { return instance().m_itemData; }
    static std::shared_ptr<ResEnterMyPageData>& MyPageData() { return instance().m_myPageData; }
    static std::shared_ptr<ResReceivePresentData>& ReceivePresentData() { return instance().m_receivePresentData; }
    static std::shared_ptr<ResSeriesRecords>& StorySeriesRecords() { return instance().m_storySeriesRecords; }
    static std::shared_ptr<ResEpisodeRecords>& StoryEpisodeRecords() { return instance().m_storyEpisodeRecords; }
    static std::shared_ptr<ResStartAppealTime>& StartAppealTime() { return instance().m_startAppealTime; }
    static std::shared_ptr<ResStoryStartData>& StoryStartData() { return instance().m_storyStartData; }
    static std::shared_ptr<ResStoryResultData>& StoryResultData() { return instance().m_storyResultData; }
    static std::shared_ptr<ResGetCardRanking>& CardRankingData() { return instance().m_cardRankingData; }
    static std::shared_ptr<ResGetHuntData>& HuntData() { return instance().m_huntData; }

    static std::vector<::FreeCoinData>& FreeCoinData() { return instance().m_freeCoinData; }
    static std::vector<::PresentData>& PresentListData() { return instance().m_presentListData; }
    static std::vector<::MissionData>& MissionListData() { return instance().m_missionListData; }
    static std::vector<::CardData>& CardListData() { return instance().m_cardListData; }
    static std::vector<::ShopListData>& ShopListData() { return instance().m_shopListData; }
    static std::vector<::LoginBonusData>& LoginBonusData() { return instance().m_loginBonusData; }
    static std::vector<std::string>& FlagData() { return instance().m_flagData; }

private:
    std::shared_ptr<ResGetClientInfo> m_clientInfo;
    std::shared_ptr<ResGetUserData> m_userData;
    std::shared_ptr<ResGetMotedoData> m_motedoData;
    std::shared_ptr<ResGetItemData> m_itemData;
    std::shared_ptr<ResEnterMyPageData> m_myPageData;
    std::shared_ptr<ResReceivePresentData> m_receivePresentData;
    std::shared_ptr<ResSeriesRecords> m_storySeriesRecords;
    std::shared_ptr<ResEpisodeRecords> m_storyEpisodeRecords;
    std::shared_ptr<ResStartAppealTime> m_startAppealTime;
    std::shared_ptr<ResStoryStartData> m_storyStartData;
    std::shared_ptr<ResStoryResultData> m_storyResultData;
    std::shared_ptr<ResGetCardRanking> m_cardRankingData;
    std::shared_ptr<ResGetHuntData> m_huntData;

    std::vector<::FreeCoinData> m_freeCoinData;
    std::vector<::PresentData> m_presentListData;
    std::vector<::MissionData> m_missionListData;
    std::vector<::CardData> m_cardListData;
    std::vector<::ShopListData> m_shopListData;
    std::vector<::LoginBonusData> m_loginBonusData;
    std::vector<std::string> m_flagData;
};
