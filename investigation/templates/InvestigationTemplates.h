#pragma once

namespace eng {
class Object;
}  // namespace eng
class GameInterpreter;

// The investigation modes' parts of the story page, built in code at the
// 720 x 1280 reference size under the page's mode layer:
//
//   "selectMode"      WindowMurkleSelect; its "root" panel (inactive) holds the
//                     "title", the "scroll" view with "choiceLine" and the
//                     rows "row0" ... under "content/objTexts", the control
//                     "select_confirm" and the "tutorialObj" marker
//   "charaSelectMode" ModeCharaSelect (inactive): "upRoot", "lowImg",
//                     "heroineRoot" (the heroine and the caption), "heroRoot"
//                     (the picked man and his name), "charaBtnRoot" with the
//                     "cursor" and the buttons "chara_btn0" ..., the control
//                     "chara_confirm"; each animated part raises AnimeEnd
//   "eviMode"         ModeMurkleEvidence (inactive): the "box" with "title",
//                     "bigBox" (its tap zooms), "bigBoxName", the strip
//                     "listView/listScollRoot" and "cursor", the arrows
//                     "evidence_left", "evidence_right", the controls
//                     "evidence_confirm", "evidence_return"; the page
//                     template "listPrefab" with cells "cell0" ... "cell7";
//                     the zoom page "itemZoomPage" (a tap closes it)
//   "murkleStart"     MurkleStartOpen (inactive): the splash picture "img";
//                     a tap anywhere is its Close
//   "searchRoomMode"  ModeMurkleSearchRoom (inactive), see SearchRoomTemplates.h
//   "talkTimeMode"    ModeMurkleTalkTime (inactive), see TalkTimeTemplates.h
//   "findFriendMode"  ModeMurkleFindFriend (inactive), see FindFriendTemplates.h
//
// Buttons carry their names so that scripts and tests can tap them.
inline constexpr const char* kSelectModeName = "selectMode";
inline constexpr const char* kCharaSelectModeName = "charaSelectMode";
inline constexpr const char* kEvidenceModeName = "eviMode";
inline constexpr const char* kMurkleStartName = "murkleStart";

// Builds the modes under modeLayer and sets them on the interpreter.
void buildInvestigationModes(eng::Object& modeLayer, GameInterpreter& interpreter);
