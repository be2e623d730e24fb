#pragma once

namespace eng {
class Templates;
}  // namespace eng

// The episode pop-up's templates, built in code at the 720 x 1280 reference
// size:
//
//   "episode_popUp"         the stock dialog "episode_popUp" with its panel
//                           "total_root": the title picture "headerImg", the
//                           portraits "suspect0" to "suspect2", the scrolled
//                           list "chapters" (its content ends with "space"),
//                           the play button "playBTN" and "Close"
//   "episode_chapterBlock"  one part: "partName" (its first child the text),
//                           then its rows
//   "episode_chapter"       one chapter: its background, a button and the
//                           text "chapterName"
void registerEpisodeTemplates(eng::Templates& templates);
