// The reward and spending operations of ServerAPIManager.

#include "server/RewardOperations.h"
#include "server/ServerAPIManager.h"

namespace ops = server_op::ops;

namespace {

// The braces fill OperationCallback by position, so these three helpers depend on its field order
// plain, text, draw. The two fields left as {} hold empty functions. A run reads the field of its
// operation's group, so the helper used for an operation must fit the group in its definition.
ServerAPIManager::OperationCallback plain(ServerAPIManager::Callback cb) { return {std::move(cb), {}, {}}; }
ServerAPIManager::OperationCallback text(ServerAPIManager::TextCallback cb) { return {{}, std::move(cb), {}}; }
ServerAPIManager::OperationCallback draw(ServerAPIManager::DrawCallback cb) { return {{}, {}, std::move(cb)}; }

// Returns a fresh list by value, so a caller can pass it straight to Run or keep it and append
// further keys after the first one.
ServerParams withInt(const char* key, int value) {
    ServerParams p;
    p.add(key, int32_t(value));
    return p;
}

}  // namespace

// The callback can fire long after this call. A run that lost its connection waits with its
// arguments and callback until RetryFailedOperations starts it again, so whatever the callback
// captures must stay valid until then.
void ServerAPIManager::ReceiveAdsLoginBonus(TextCallback callback) {
    startRoutine(_ReceiveAdsLoginBonus(std::move(callback)));
}
// This method is not a routine body itself. It packs the arguments and returns the routine that
// Run made, so it leaves no local behind that the run could still refer to. The empty braces mean
// that the operation has no keys of its own.
eng::Routine ServerAPIManager::_ReceiveAdsLoginBonus(TextCallback callback) {
    return Run(ops::ReceiveAdsLoginBonus(), {}, text(std::move(callback)));
}

void ServerAPIManager::StartAppealTime(int staminaRatio, std::string quizType, bool answerCorrect, bool item1Used,
                                       bool item2Used, bool item3Used, TextCallback callback) {
    startRoutine(_StartAppealTime(staminaRatio, std::move(quizType), answerCorrect, item1Used, item2Used, item3Used,
                                  std::move(callback)));
}
// Run expects the operation's own keys in order, so the sequence of add calls is part of the
// contract. withInt has to come first because it creates the list with staminaRatio at its head;
// quizType, answerCorrect and the three item flags follow. Moving a line here changes what is
// posted.
eng::Routine ServerAPIManager::_StartAppealTime(int staminaRatio, std::string quizType, bool answerCorrect,
                                                bool item1Used, bool item2Used, bool item3Used,
                                                TextCallback callback) {
    ServerParams p = withInt("staminaRatio", staminaRatio);
    p.add("quizType", std::move(quizType));
    p.add("answerCorrect", answerCorrect);
    p.add("item1Used", item1Used);
    p.add("item2Used", item2Used);
    p.add("item3Used", item3Used);
    return Run(ops::StartAppealTime(), std::move(p), text(std::move(callback)));
}

void ServerAPIManager::AppealTimeAdsBonus(TextCallback callback) {
    startRoutine(_AppealTimeAdsBonus(std::move(callback)));
}
eng::Routine ServerAPIManager::_AppealTimeAdsBonus(TextCallback callback) {
    return Run(ops::AppealTimeAdsBonus(), {}, text(std::move(callback)));
}

void ServerAPIManager::GetPresentData(Callback callback) { startRoutine(_GetPresentData(std::move(callback))); }
// The plain callback carries no data. By the time it is called the answer's blocks are in
// ServerResCache, and the caller reads them there.
eng::Routine ServerAPIManager::_GetPresentData(Callback callback) {
    return Run(ops::GetPresentData(), {}, plain(std::move(callback)));
}

void ServerAPIManager::ReceivePresentBox(Callback callback) { startRoutine(_ReceivePresentBox(std::move(callback))); }
eng::Routine ServerAPIManager::_ReceivePresentBox(Callback callback) {
    return Run(ops::ReceivePresentBox(), {}, plain(std::move(callback)));
}

void ServerAPIManager::GetCardList(Callback callback) { startRoutine(_GetCardList(std::move(callback))); }
eng::Routine ServerAPIManager::_GetCardList(Callback callback) {
    return Run(ops::GetCardList(), {}, plain(std::move(callback)));
}

void ServerAPIManager::GetCardRanking(int targetFirstRank, Callback callback) {
    startRoutine(_GetCardRanking(targetFirstRank, std::move(callback)));
}
// A rank of 0 is sent like every other value and not left out. GetCardRanking(0, cb) posts
// targetFirstRank with 0, which asks for the list around the player.
eng::Routine ServerAPIManager::_GetCardRanking(int targetFirstRank, Callback callback) {
    return Run(ops::GetCardRanking(), withInt("targetFirstRank", targetFirstRank), plain(std::move(callback)));
}

void ServerAPIManager::SetMyFile(int fileID, Callback callback) {
    startRoutine(_SetMyFile(fileID, std::move(callback)));
}
eng::Routine ServerAPIManager::_SetMyFile(int fileID, Callback callback) {
    return Run(ops::SetMyFile(), withInt("fileID", fileID), plain(std::move(callback)));
}

void ServerAPIManager::GetMissionList(Callback callback) { startRoutine(_GetMissionList(std::move(callback))); }
eng::Routine ServerAPIManager::_GetMissionList(Callback callback) {
    return Run(ops::GetMissionList(), {}, plain(std::move(callback)));
}

void ServerAPIManager::ReceiveMissionReward(int missionID, TextCallback callback) {
    startRoutine(_ReceiveMissionReward(missionID, std::move(callback)));
}
// A caller tells the outcomes apart by null, not by the wording: null means that the reward was
// granted, and a text is the reason for the refusal.
eng::Routine ServerAPIManager::_ReceiveMissionReward(int missionID, TextCallback callback) {
    return Run(ops::ReceiveMissionReward(), withInt("missionID", missionID), text(std::move(callback)));
}

void ServerAPIManager::BuyFreeStaminaFullRecover(TextCallback callback) {
    startRoutine(_BuyFreeStaminaFullRecover(std::move(callback)));
}
eng::Routine ServerAPIManager::_BuyFreeStaminaFullRecover(TextCallback callback) {
    return Run(ops::BuyFreeStaminaFullRecover(), {}, text(std::move(callback)));
}

void ServerAPIManager::GetShopList(Callback callback) { startRoutine(_GetShopList(std::move(callback))); }
eng::Routine ServerAPIManager::_GetShopList(Callback callback) {
    return Run(ops::GetShopList(), {}, plain(std::move(callback)));
}

void ServerAPIManager::BuyShopItem(int shopID, TextCallback callback) {
    startRoutine(_BuyShopItem(shopID, std::move(callback)));
}
// A retry sends the same shopID again, since the failed run is kept together with its arguments.
eng::Routine ServerAPIManager::_BuyShopItem(int shopID, TextCallback callback) {
    return Run(ops::BuyShopItem(), withInt("shopID", shopID), text(std::move(callback)));
}

void ServerAPIManager::StartAdsGachaForAdditionalTicket(DrawCallback callback) {
    startRoutine(_StartAdsGachaForAdditionalTicket(std::move(callback)));
}
// The one operation in this group that needs the draw helper: its callback takes two optional
// texts, the result and the error, where the others take one or none.
eng::Routine ServerAPIManager::_StartAdsGachaForAdditionalTicket(DrawCallback callback) {
    return Run(ops::StartAdsGachaForAdditionalTicket(), {}, draw(std::move(callback)));
}

void ServerAPIManager::RedeemPresentCode(std::string presentCode, TextCallback callback) {
    startRoutine(_RedeemPresentCode(std::move(presentCode), std::move(callback)));
}
// The code is sent exactly as given, with no trimming or change of case here. The text is moved
// from the starter into this method and from here into the list, so presentCode must not be read
// after the add.
eng::Routine ServerAPIManager::_RedeemPresentCode(std::string presentCode, TextCallback callback) {
    ServerParams p;
    p.add("presentCode", std::move(presentCode));
    return Run(ops::RedeemPresentCode(), std::move(p), text(std::move(callback)));
}
