#pragma once

namespace eng {
class Templates;
}  // namespace eng

// The memo's templates, built in code at the 720 x 1280 reference size:
//
//   "note"       note_Controller over the whole screen: "total_root" with the
//                heading, the scrolled list "noteView" (960 high) holding
//                "contentRoot", and the close control "backTOStoryBtn"; the
//                blocker "moveBlock" (inactive) over all of it
//   "note_item"  note_itemController: the entry "note_item" (720 wide,
//                clipped to its height), its name picture "Name" and
//                "Title" in the 80-high head and the notes "Content" below;
//                a tap anywhere on it is its getTouch
void registerMemoTemplates(eng::Templates& templates);
