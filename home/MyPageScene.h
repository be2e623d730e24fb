#pragma once

namespace eng {
class Engine;
}

// The home scene "MyPage" as the layers below it need it: the home
// controller with the scene's back and middle layers (the parents of the
// event home page and of the story map, the mini-game and the story page),
// the page fade image, and the home page with its own header and footer:
// the news ticker, the banner carousel, the menu and the start button.
inline constexpr const char* kMyPageSceneName = "MyPage";

void buildMyPageScene(eng::Engine& engine);
