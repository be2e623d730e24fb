#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/HeapOptional.h"

// The records of a chapter file. Every block field is optional, and the rule
// is fixed by the interpreter, not by the file: a text, list or record field
// is absent when its key is missing or null (an empty text is present); an
// int field is absent when it is 0. So the text fields are optionals, and
// the int fields keep 0 for "absent".

// One answer of an in-story choice.
struct DataADVChoice {
    std::string text;  // shown as written, without story markup
    int score = 0;     // the check point's penalty score
    std::string jumpLabel;

    template <class V>
    void fields(V& v) {
        v("text", text);
        v("score", score);
        v("jumpLabel", jumpLabel);
    }
};

// Which investigation modes the running chapter offers, by the name of each
// mode's data file; an absent name means the mode is not available.
struct ModeDataNames {
    std::optional<std::string> eviDataName;          // evidence box, "x.evidence"
    std::optional<std::string> ffDataName;           // social-network timeline, "x.sns"
    std::optional<std::string> ttDataName;           // chat, "x.chat"
    std::optional<std::string> ttGroupDataName;      // carried, read by nothing
    std::optional<std::string> searchRoomName;       // room search, used as written
    std::optional<std::string> memoDataName;         // memo, used by the scenario footer
    std::optional<std::string> selectDataName;       // deduction choice, "x.selection"
    std::optional<std::string> selectCharaDataName;  // culprit selection, "x.selection_chara"

    // The modes that open a data file through the mode-data loader.
    enum class Mode { Select, CharaSelect, TalkTime, FindFriend, Evidence, SearchRoom };

    // A block's record adds to the chapter's: every name it carries replaces
    // the current one, the others stay.
    void CopyPresentFrom(const ModeDataNames& other);

    // The name handed to the loader: the mode's name with every occurrence of
    // its extension removed (anywhere, not only at the end); the room
    // search's name unchanged. Absent when the mode is not available.
    [[nodiscard]] std::optional<std::string> LoaderName(Mode mode) const;
    // The name as written in the chapter file.
    const std::optional<std::string>& Name(Mode mode) const;
    // The mode named by a "GameMode" command ("Select", "CharaSelect",
    // "TalkTime", "FindFriend", "Evidence", "SearchRoom"); absent for others.
    [[nodiscard]] static std::optional<Mode> ModeByName(std::string_view gameMode);
    // Every occurrence of `part` in `text` replaced by nothing.
    static std::string RemoveAll(std::string text, std::string_view part);

    template <class V>
    void fields(V& v) {
        v("eviDataName", eviDataName);
        v("ffDataName", ffDataName);
        v("ttDataName", ttDataName);
        v("ttGroupDataName", ttGroupDataName);
        v("searchRoomName", searchRoomName);
        v("memoDataName", memoDataName);
        v("selectDataName", selectDataName);
        v("selectCharaDataName", selectCharaDataName);
    }
};

// One block of a chapter: at most one of each command. The interpreter runs
// the present commands in its own fixed order, whatever the order of keys.
struct GameScenarioBlock {
    using Text = std::optional<std::string>;
    using Texts = std::optional<std::vector<std::string>>;
    // The fields few blocks carry are held on the heap, so that a chapter's
    // thousands of blocks stay small to fill.
    using RareText = eng::json::HeapOptional<std::string>;
    using RareTexts = eng::json::HeapOptional<std::vector<std::string>>;

    // Provided, so that a block made as a list element is only constructed:
    // an implicit constructor would have the whole block zeroed first.
    GameScenarioBlock() {}

    Text Stand;
    Text Stand2;
    Text BG;  // the empty text gives a black background
    Text BGM;
    RareText BGMFadeIn;   // carried; no effect
    RareText BGMFadeOut;  // carried; no effect
    Text SE;
    Text Voice;
    Text Movie;
    Text Acc1;  // lower overlay: a ".png" picture or a ".swf" animation
    Text Acc2;  // upper overlay, as Acc1
    Text ScreenFadeIn;   // "FADE_IN" or "WHITE_IN"
    Text ScreenFadeOut;  // "FADE_OUT" or "WHITE_OUT"
    RareText BGAnime;        // carried; no effect
    Text TalkAnime;      // "LRshake" or "UDshake"
    int DeviceShake = 0;  // a flag: any non-zero value vibrates
    int MsgMode = 0;      // 1 = narration
    Text StartTalk;       // the message, in the story markup
    Text Item;
    Text Note;  // banner key: "EVIDENCE", "MEMO" or "LINE"
    Text Label;
    Text JumpLabel;
    Text JumpLabelWait;
    eng::json::HeapOptional<ModeDataNames> SetModeDataNames;
    Text GameMode;
    RareText Trailer;       // carried; no effect
    RareText ScreenFlash;   // carried; no effect
    RareText ScreenEffect;  // carried; no effect
    // Particle layers: texture name, layer tag, amount tag, speed tag.
    Texts RainEffect;
    Texts DropEffect;
    Texts SmokeEffect;
    RareTexts ChangeImg;  // carried; no effect
    Texts FireEffect;
    Texts SparkEffect;
    Text OpenMurkleStart;
    std::optional<std::vector<DataADVChoice>> ShowChoice;
    int IgnoreWaitEnter = 0;  // a flag: the block ends without waiting for the player
    int EndEvent = 0;         // a non-zero ending number ends the chapter
    Texts LPselect_jumpLabelsWait;  // labels by the ending number last chosen
    Text LPselect_Label;            // a second label of the block
    // Not read from the file: the number of the block's banner, set when the
    // chapter starts.
    int NoteIndex = 0;

    // The label continued at after a choice of `endNumber`; absent when the
    // list is absent or holds no entry at that index.
    [[nodiscard]] std::optional<std::string> LPselectLabelAt(int endNumber) const;
    // A particle command's four texts; missing entries read as empty tags, so
    // a short list cannot be read past its end.
    static std::array<std::string, 4> ParticleTexts(const std::vector<std::string>& texts);

    template <class V>
    void fields(V& v) {
        v("Stand", Stand);
        v("Stand2", Stand2);
        v("BG", BG);
        v("BGM", BGM);
        v("BGMFadeIn", BGMFadeIn);
        v("BGMFadeOut", BGMFadeOut);
        v("SE", SE);
        v("Voice", Voice);
        v("Movie", Movie);
        v("Acc1", Acc1);
        v("Acc2", Acc2);
        v("ScreenFadeIn", ScreenFadeIn);
        v("ScreenFadeOut", ScreenFadeOut);
        v("BGAnime", BGAnime);
        v("TalkAnime", TalkAnime);
        v("DeviceShake", DeviceShake);
        v("MsgMode", MsgMode);
        v("StartTalk", StartTalk);
        v("Item", Item);
        v("Note", Note);
        v("Label", Label);
        v("JumpLabel", JumpLabel);
        v("JumpLabelWait", JumpLabelWait);
        v("SetModeDataNames", SetModeDataNames);
        v("GameMode", GameMode);
        v("Trailer", Trailer);
        v("ScreenFlash", ScreenFlash);
        v("ScreenEffect", ScreenEffect);
        v("RainEffect", RainEffect);
        v("DropEffect", DropEffect);
        v("SmokeEffect", SmokeEffect);
        v("ChangeImg", ChangeImg);
        v("FireEffect", FireEffect);
        v("SparkEffect", SparkEffect);
        v("OpenMurkleStart", OpenMurkleStart);
        v("ShowChoice", ShowChoice);
        v("IgnoreWaitEnter", IgnoreWaitEnter);
        v("EndEvent", EndEvent);
        v("LPselect_jumpLabelsWait", LPselect_jumpLabelsWait);
        v("LPselect_Label", LPselect_Label);
    }
};

// The root of a chapter file.
struct ScenarioData {
    std::vector<std::string> chara;  // speaker names, by speaker code
    std::optional<std::vector<std::string>> res;  // present in the files; its entries are not used
    std::optional<std::vector<GameScenarioBlock>> scenario;

    // The block at that index; nullptr past either end.
    const GameScenarioBlock* Block(int index) const;
    GameScenarioBlock* Block(int index);
    int BlockCount() const;
    // The jump targets: every Label and LPselect_Label with the index of its
    // block; a later block with the same label replaces an earlier one.
    std::map<std::string, int> LabelTable() const;

    template <class V>
    void fields(V& v) {
        v("chara", chara);
        v("res", res);
        v("scenario", scenario);
    }
};
