#pragma once

namespace eng {
class Object;
}  // namespace eng
class GameInterpreter;

// The chat's template inside the story page, built in code at the 720 x 1280
// reference size, a phone's messaging app below the page header:
//
//   "talkTimeMode"        ModeMurkleTalkTime (inactive until a chat opens)
//     "header"            the title "headerText", the back control "talktime_back"
//                         with the unread total "backBtnUnreadCount"
//     "charaContent"      the friend list's rows, copied from "charaPrefab"
//                         (a tap on a row is its Trigger)
//     "chatRoot"          the chat screens, copied from "chatScreenPrefab":
//                         a scroll view whose "msgContent" stacks the bubbles
//                         copied from "otherPrefab" and "selfPrefab"
//     "msgBox"            the input bar with its text "msgInput"; "talktime_send"
//     "footer"            the bottom bar with "talktime_exit"
//     "talktime_shot"     the common capture control
//     "photoScreen"       the photo ("photoImg") popping in; "talktime_photo_shot"
//     "noteRoot"          the banners, copied from "NotePrefab"
//     "OSScreen"          the monologue's mask (a tap is EndOS) and its box
//     "compAnimePrefab"   the completion animation, raising AnimeEnd at its end
//
// Buttons carry their names so that scripts and tests can tap them. The
// templates' bubble blocks start hidden; a bubble shows those it uses.
inline constexpr const char* kTalkTimeModeName = "talkTimeMode";
inline constexpr const char* kTalkTimeSendClip = "send";
inline constexpr const char* kTalkTimeCompleteClip = "complete";

// Builds the mode under the story page's mode layer and sets it on the interpreter.
eng::Object* buildTalkTimeMode(eng::Object& modeLayer, GameInterpreter& interpreter);
