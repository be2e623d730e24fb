#pragma once

namespace eng {
class Object;
class Templates;
}  // namespace eng

// The tutorial overlay's UI template "TutorialManager", built in code at the
// 720 x 1280 reference size. It fills its parent:
//
//   "TutorialManager"    TutorialManager (hidden)
//     "helpGroup"        the help's full-screen background mask (catches touches)
//       "helpBox"        buttonEffect: the box that pops in
//         "imageHelp"    the help picture
//         "btnOK"        the OK button (TutorialManager::BtnOK)
//     "touchGroup"
//       "touchMask"      the full-screen touch mask
//       "TutorialHand"   TutorialHand, with "highlight" behind "imgHand"
//     "blinkGroup"       blinks "blinkImg" by its animation
eng::Object* buildTutorialOverlay(eng::Object& parent);

void registerTutorialTemplates(eng::Templates& templates);
