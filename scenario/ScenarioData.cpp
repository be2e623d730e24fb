/*
 * Answers questions about a loaded chapter: which block stands at an index, where a label leads
 * and which data file a mode opens. One table ties each mode to its command name and file
 * extension, and ModeByName and LoaderName both read it. Failed lookups give nullopt or nullptr,
 * so callers must test the result. The indexes in LabelTable can be passed to Block as long as the
 * block list is unchanged.
 */
#include "scenario/ScenarioData.h"

#include <climits>
#include <utility>

namespace {

struct ModeFile {
    ModeDataNames::Mode mode;
    std::string_view gameMode;
    std::string_view extension;  // empty: the name is used as written
};

// A new mode needs a row here and a case in Name.
constexpr ModeFile kModeFiles[] = {
    {ModeDataNames::Mode::Select, "Select", ".selection"},
    {ModeDataNames::Mode::CharaSelect, "CharaSelect", ".selection_chara"},
    {ModeDataNames::Mode::TalkTime, "TalkTime", ".chat"},
    {ModeDataNames::Mode::FindFriend, "FindFriend", ".sns"},
    {ModeDataNames::Mode::Evidence, "Evidence", ".evidence"},
    {ModeDataNames::Mode::SearchRoom, "SearchRoom", ""},
};

const ModeFile& fileOf(ModeDataNames::Mode mode) {
    for (const ModeFile& f : kModeFiles)
        if (f.mode == mode) return f;
    // Reached only by a mode without a row; the reference needs something to refer to.
    return kModeFiles[0];
}

void copyIfPresent(std::optional<std::string>& into, const std::optional<std::string>& from) {
    if (from) into = from;
}

}  // namespace

void ModeDataNames::CopyPresentFrom(const ModeDataNames& other) {
    copyIfPresent(eviDataName, other.eviDataName);
    copyIfPresent(ffDataName, other.ffDataName);
    copyIfPresent(ttDataName, other.ttDataName);
    copyIfPresent(ttGroupDataName, other.ttGroupDataName);
    copyIfPresent(searchRoomName, other.searchRoomName);
    copyIfPresent(memoDataName, other.memoDataName);
    copyIfPresent(selectDataName, other.selectDataName);
    copyIfPresent(selectCharaDataName, other.selectCharaDataName);
}

const std::optional<std::string>& ModeDataNames::Name(Mode mode) const {
    switch (mode) {
        case Mode::Select: return selectDataName;
        case Mode::CharaSelect: return selectCharaDataName;
        case Mode::TalkTime: return ttDataName;
        case Mode::FindFriend: return ffDataName;
        case Mode::Evidence: return eviDataName;
        case Mode::SearchRoom: return searchRoomName;
    }
    return searchRoomName;
}

std::optional<std::string> ModeDataNames::LoaderName(Mode mode) const {
    const std::optional<std::string>& name = Name(mode);
    if (!name) return std::nullopt;
    return RemoveAll(*name, fileOf(mode).extension);
}

std::optional<ModeDataNames::Mode> ModeDataNames::ModeByName(std::string_view gameMode) {
    for (const ModeFile& f : kModeFiles)
        if (f.gameMode == gameMode) return f.mode;
    return std::nullopt;
}

std::string ModeDataNames::RemoveAll(std::string text, std::string_view part) {
    // An empty part is found at every position, so the loop below would never advance.
    if (part.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
        // Copies the stretch between two matches. The joined result is not searched again:
        // removing ".sns" from ".s.snsns" leaves ".sns".
        out.append(text, from, at - from);
        from = at + part.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

std::optional<std::string> GameScenarioBlock::LPselectLabelAt(int endNumber) const {
    // Negative numbers are refused before the cast, which would turn them into huge indexes. With
    // three labels, 0 to 2 are valid and 3 gives nullopt.
    if (!LPselect_jumpLabelsWait || endNumber < 0) return std::nullopt;
    if (size_t(endNumber) >= LPselect_jumpLabelsWait->size()) return std::nullopt;
    return (*LPselect_jumpLabelsWait)[size_t(endNumber)];
}

std::array<std::string, 4> GameScenarioBlock::ParticleTexts(const std::vector<std::string>& texts) {
    std::array<std::string, 4> out;
    // Two texts leave the last two entries empty; a fifth text is dropped.
    for (size_t i = 0; i < out.size() && i < texts.size(); ++i) out[i] = texts[i];
    return out;
}

const GameScenarioBlock* ScenarioData::Block(int index) const {
    if (!scenario || index < 0 || size_t(index) >= scenario->size()) return nullptr;
    return &(*scenario)[size_t(index)];
}

GameScenarioBlock* ScenarioData::Block(int index) {
    // Shares the range check of the const overload. Casting const away is allowed because this
    // object is not const here.
    return const_cast<GameScenarioBlock*>(std::as_const(*this).Block(index));
}

int ScenarioData::BlockCount() const {
    if (!scenario) return 0;
    // Block indexes are ints throughout the interpreter; a file cannot hold more.
    return scenario->size() > size_t(INT_MAX) ? INT_MAX : int(scenario->size());
}

std::map<std::string, int> ScenarioData::LabelTable() const {
    std::map<std::string, int> table;
    const int count = BlockCount();
    for (int i = 0; i < count; ++i) {
        // BlockCount gives 0 for an absent list, so the dereference is never reached without one.
        const GameScenarioBlock& block = (*scenario)[size_t(i)];
        // Assignment lets the later block win; insert would keep the earlier one.
        if (block.Label) table[*block.Label] = i;
        if (block.LPselect_Label) table[*block.LPselect_Label] = i;
    }
    return table;
}
