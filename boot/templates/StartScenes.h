#pragma once

namespace eng {
class Engine;
class Templates;
}  // namespace eng

// The two scenes of the start, built in code at the 720 x 1280 reference
// size. Their controls carry plain object names so that scripts can tap them:
//   title: "LoginGoogle", "LoginFacebook", "LoginGuest" (the Android panel),
//          "LoginApple" (the other panel, never shown here), "ClearCache",
//          and in developer builds the field "userID", "DevLogin" and "TestArea".

inline constexpr const char* kFirstSceneName = "preInit_scene";
inline constexpr const char* kTitleSceneName = "Title";

// The first scene: a splash, the persistent services every later scene relies
// on (loading overlay, web view, dialog service, film player, player status)
// and preinit.
void buildFirstScene(eng::Engine& engine);
// The title scene: the title screen with TitleMode and the download page.
// Needs the download page's template (registerDownloadTemplates).
void buildTitleScene(eng::Engine& engine);

// Registers both scenes under their names.
void registerStartScenes(eng::Engine& engine);
