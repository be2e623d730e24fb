#pragma once

namespace eng {
class Object;
}  // namespace eng
class GameInterpreter;

// The timeline's template inside the story page, built in code at the
// 720 x 1280 reference size below the page header:
//
//   "findFriendMode"     ModeMurkleFindFriend (inactive until a timeline opens)
//     "header"           the title "headerText", "ff_back", "ff_home", "ff_friend"
//     "postView"         the scroll view of the posts ("contentPostList"), the
//                        header card first, each post followed by its comments,
//                        and the trigger zone "FindFriendMode" across its middle
//     "objFriendList"    the friend list's view ("contentFriendList")
//     "objProfileList"   the profile page ("contentProfile")
//     "itemArea"         the item bar: "itemCountText" and the slots under "contentItem"
//     "footer"           the bottom bar with "ff_exit"
//     "ff_shot"          the common capture button
//     "photoScreen"      the photo ("photoImg") popping in; "ff_photo_shot"
//     "noteRoot"         the banners; "OSScreen" the monologue; "compAnimePrefab"
//
// Row templates: "prefabPost", "prefabComment", "prefabProfileItem",
// "prefabCharalink", "prefabTimelineTop". The developer start is off.
inline constexpr const char* kFindFriendModeName = "findFriendMode";

// Builds the mode under the story page's mode layer and sets it on the interpreter.
eng::Object* buildFindFriendMode(eng::Object& modeLayer, GameInterpreter& interpreter);
