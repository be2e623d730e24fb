#pragma once

namespace eng {
class Templates;
}  // namespace eng

// The template "ADTAchievement", built in code at the 720 x 1280 reference
// size: the host AchievementManager with
//
//   "WindowAchievementResult"  the result window, its clips and receiver
//     "popUPWindow"            the panel: phase picture, fixed texts, the
//                              score lines "line0" to "line4" (title "title",
//                              score "score"), the rank area ("unknownHeart",
//                              "rankBG", "rank"), "btnEndinfo"
//     "btnNext"                to the ending choice
//   "WindowAchievementSelect"  the banner, the title and the ending buttons
//                              "ending0" to "ending3"
//
// Each window has its own black overlay "GameScreen" on top.
void registerAchievementTemplates(eng::Templates& templates);
