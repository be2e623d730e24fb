#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "server/ServerOperation.h"
#include "server/ServerParams.h"

// The single place through which the client calls the game server. Each
// operation has a starter, which runs the operation on the manager's object
// and returns at once, and a routine method (the same name with a leading
// underscore) that a caller may run inside a routine of its own; that caller
// resumes in the frame in which the run ends.
//
// A run sends the parameters through ServerUtil::RESTCall, reads the inner
// answer, writes its blocks into ServerResCache and calls back. A lost
// connection or server trouble raises the connection-failure dialog (through
// ServerUiHooks); its OK runs every operation waiting on it again, from the
// start. The silent operations ("CustomerSupport", "SetFlag", "WatchPevoAD")
// end quietly instead. The operations never show or end the loading overlay.
class ServerAPIManager final : public eng::Component {
public:
    ENG_COMPONENT(ServerAPIManager)

    using Callback = std::function<void()>;
    // Null stands for no text.
    using TextCallback = std::function<void(std::optional<std::string>)>;
    using DrawCallback = std::function<void(std::optional<std::string> result, std::optional<std::string> error)>;

    // The callback of one run; the field of the operation's group is used.
    struct OperationCallback {
        Callback plain;
        TextCallback text;
        DrawCallback draw;
    };

    // The manager, made on a persistent object "ServerAPIManager" when there is none.
    static ServerAPIManager* GetInstance();

    std::string UIMsg_ServerDisconnect = "連線失敗，請確定網路環境正常並按OK重試";

    void GetClientInfo(Callback callback);
    eng::Routine _GetClientInfo(Callback callback);
    void CustomerSupport(std::string account, std::string title, std::string message, std::string email,
                         std::string phone, Callback callback);
    eng::Routine _CustomerSupport(std::string account, std::string title, std::string message, std::string email,
                                  std::string phone, Callback callback);
    // The callback gets the answer's "result" (the player's account text).
    void Login(std::string loginType, std::string loginToken, TextCallback callback);
    eng::Routine _Login(std::string loginType, std::string loginToken, TextCallback callback);
    void TransferAccount(std::string oldToken, std::string newToken, TextCallback callback);
    eng::Routine _TransferAccount(std::string oldToken, std::string newToken, TextCallback callback);
    void GetUserData(Callback callback);
    eng::Routine _GetUserData(Callback callback);
    void TutorialComplete(int tutorialID, std::string param1, std::string param2, TextCallback callback);
    eng::Routine _TutorialComplete(int tutorialID, std::string param1, std::string param2, TextCallback callback);
    void ChangeUserName(std::string firstName, std::string lastName, TextCallback callback);
    eng::Routine _ChangeUserName(std::string firstName, std::string lastName, TextCallback callback);
    void SetFlag(std::string flagName, Callback callback = {});
    eng::Routine _SetFlag(std::string flagName, Callback callback = {});
    void WatchPevoAD(std::string adKey, Callback callback = {});
    eng::Routine _WatchPevoAD(std::string adKey, Callback callback = {});
    void EnterMyPage(Callback callback);
    eng::Routine _EnterMyPage(Callback callback);
    // Calls back on success and on a refusal alike, so a refused check point lets the chapter go on.
    void StoryCheckPoint(int chapterID, std::string labelID, int penaltyScore, Callback callback);
    eng::Routine _StoryCheckPoint(int chapterID, std::string labelID, int penaltyScore, Callback callback);

    // Story progress. Each answers with the story-start record, stored before
    // the callback, whose command names the next step; the callback gets null
    // on success and the refusal text on a refusal.
    void StoryStartNext(int seriesID, int episodeID, bool payTicket, TextCallback callback);
    eng::Routine _StoryStartNext(int seriesID, int episodeID, bool payTicket, TextCallback callback);
    void StoryFinish(int chapterID, int endEvent, TextCallback callback);
    eng::Routine _StoryFinish(int chapterID, int endEvent, TextCallback callback);
    void StoryReplay(int chapterID, bool payTicket, TextCallback callback);
    eng::Routine _StoryReplay(int chapterID, bool payTicket, TextCallback callback);
    void StoryResultSelect(int chapterID, TextCallback callback);
    eng::Routine _StoryResultSelect(int chapterID, TextCallback callback);
    void StoryCompleteMotedoMission(int chapterID, TextCallback callback);
    eng::Routine _StoryCompleteMotedoMission(int chapterID, TextCallback callback);
    void StoryRestartEpisode(int seriesID, int episodeID, TextCallback callback);
    eng::Routine _StoryRestartEpisode(int seriesID, int episodeID, TextCallback callback);
    void SkipPrologueTutorialPart1(TextCallback callback);
    eng::Routine _SkipPrologueTutorialPart1(TextCallback callback);
    void SkipPrologueTutorialPart2(TextCallback callback);
    eng::Routine _SkipPrologueTutorialPart2(TextCallback callback);

    // The callback gets the answer's "result" on success and on a refusal.
    void ReceiveLoginBonus(bool isDouble, TextCallback callback);
    eng::Routine _ReceiveLoginBonus(bool isDouble, TextCallback callback);
    void StartAdsGachaForTicket(DrawCallback callback);
    eng::Routine _StartAdsGachaForTicket(DrawCallback callback);

    // Rewards and spending. The refusable ones call back with null on success
    // and the refusal text on a refusal; the ad login bonus passes "result"
    // either way; the home page's ticket draw calls back as the story's does.
    void ReceiveAdsLoginBonus(TextCallback callback);
    eng::Routine _ReceiveAdsLoginBonus(TextCallback callback);
    // One answered question of the mini-game; its gains are then in ServerResCache::StartAppealTime.
    void StartAppealTime(int staminaRatio, std::string quizType, bool answerCorrect, bool item1Used, bool item2Used,
                         bool item3Used, TextCallback callback);
    eng::Routine _StartAppealTime(int staminaRatio, std::string quizType, bool answerCorrect, bool item1Used,
                                  bool item2Used, bool item3Used, TextCallback callback);
    void AppealTimeAdsBonus(TextCallback callback);
    eng::Routine _AppealTimeAdsBonus(TextCallback callback);
    // The gift box; posted as "GetPresentBox".
    void GetPresentData(Callback callback);
    eng::Routine _GetPresentData(Callback callback);
    void ReceivePresentBox(Callback callback);
    eng::Routine _ReceivePresentBox(Callback callback);
    void GetCardList(Callback callback);
    eng::Routine _GetCardList(Callback callback);
    // targetFirstRank 1: the list from the top; 0: around the player.
    void GetCardRanking(int targetFirstRank, Callback callback);
    eng::Routine _GetCardRanking(int targetFirstRank, Callback callback);
    void SetMyFile(int fileID, Callback callback);
    eng::Routine _SetMyFile(int fileID, Callback callback);
    void GetMissionList(Callback callback);
    eng::Routine _GetMissionList(Callback callback);
    void ReceiveMissionReward(int missionID, TextCallback callback);
    eng::Routine _ReceiveMissionReward(int missionID, TextCallback callback);
    void BuyFreeStaminaFullRecover(TextCallback callback);
    eng::Routine _BuyFreeStaminaFullRecover(TextCallback callback);
    void GetShopList(Callback callback);
    eng::Routine _GetShopList(Callback callback);
    void BuyShopItem(int shopID, TextCallback callback);
    eng::Routine _BuyShopItem(int shopID, TextCallback callback);
    void StartAdsGachaForAdditionalTicket(DrawCallback callback);
    eng::Routine _StartAdsGachaForAdditionalTicket(DrawCallback callback);
    void RedeemPresentCode(std::string presentCode, TextCallback callback);
    eng::Routine _RedeemPresentCode(std::string presentCode, TextCallback callback);

    // Any operation from its definition: args are the operation's own keys in order.
    void Start(std::shared_ptr<const server_op::OperationSpec> spec, ServerParams args, OperationCallback callback);
    static eng::Routine Run(std::shared_ptr<const server_op::OperationSpec> spec, ServerParams args,
                            OperationCallback callback);

    // What the connection-failure dialog's OK does: every run that failed
    // since the last OK starts again. Without a dialog hook the failed runs
    // wait here, so a developer tool or a test can release them.
    void RetryFailedOperations();
    size_t FailedOperationCount() const { return m_failed.size(); }

private:
    struct Retry {
        std::shared_ptr<const server_op::OperationSpec> spec;
        ServerParams args;
        OperationCallback callback;
    };
    static void RaiseConnectionFailure(Retry retry);

    std::vector<Retry> m_failed;
};
