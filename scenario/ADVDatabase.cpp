/*
 * Answers the scenario's shared lookups. Speaker names are kept in the engine service, while the
 * fixed tables are built on the first call and then reused. The player's names come from the
 * player status when there is one, otherwise from PlayerData.
 */
#include "scenario/ADVDatabase.h"

#include <array>

#include "server/fake_player.h"
#include "shell/AudioManager.h"

std::vector<std::string>& ADVDatabase::CharaName() { return eng::Engine::current().service<ADVDatabase>().m_charaName; }

std::string ADVDatabase::SpeakerName(int n) {
    const std::vector<std::string>& names = CharaName();
    // With two names, codes 0 and 1 give a name, while -1 and 2 give an empty string.
    if (n < 0 || size_t(n) >= names.size()) return {};
    return names[size_t(n)];
}

const std::map<std::string, std::string>& ADVDatabase::PlayerData() {
    static const std::map<std::string, std::string> table = {{"USER_FIRST_NAME", "名"}, {"USER_LAST_NAME", "姓"}};
    return table;
}

std::string ADVDatabase::UserFirstName() {
    // The lookup with at throws on an unknown key, so this key must match the one in PlayerData.
    return fake_player::instanse() ? fake_player::firstname() : PlayerData().at("USER_FIRST_NAME");
}

std::string ADVDatabase::UserLastName() {
    return fake_player::instanse() ? fake_player::lastname() : PlayerData().at("USER_LAST_NAME");
}

const std::map<std::string, std::string>& ADVDatabase::NoteText() {
    static const std::map<std::string, std::string> table = {
        {"EVIDENCE", "獲得證據通知"}, {"MEMO", "Notes新增通知"}, {"LINE", "您有新訊息"}};
    return table;
}

const std::map<std::string, std::string>& ADVDatabase::TalkAnimeName() {
    static const std::map<std::string, std::string> table = {{"LRshake", "msgLRShake"}, {"UDshake", "msgUDshake"}};
    return table;
}

void ADVDatabase::Sound::PlaySE_OK() { AudioManager::PlaySE_FromResources(kOK); }

void ADVDatabase::Sound::PlaySE_Cancel() { AudioManager::PlaySE_FromResources(kCancel); }

std::optional<std::string_view> ADVDatabase::Vocab::At(int position) {
    // The position is the index here, so 3 gives ErrorNoEnoughTicket. Adding a text needs a higher
    // kCount, or the array does not compile.
    static constexpr std::array<std::string_view, kCount> texts = {
        ReturnTitleCommon, ErrorEPisnotOpen, ErrorServerAPICommon, ErrorNoEnoughTicket,
        ErrorGachaLimit,   PrologueSkip1,    PrologueSkip2};
    if (position < 0 || position >= kCount) return std::nullopt;
    return texts[size_t(position)];
}
