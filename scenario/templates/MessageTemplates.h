#pragma once

#include "engine/core/Math.h"

namespace eng {
class Object;
}  // namespace eng

// The story page's message window, built in code at the 720 x 1280 reference
// size: a panel across the bottom of the screen, above the story footer, with
// the message box on it; in the box the name plate and the message text.
//
//   <root> "GameMessage"        GameMessage (interpreter left for the story page to set)
//     "windowBG"                Image: the panel (GameMessage::windowBG)
//     "windowMsgBox"            Image: the box (GameMessage::windowMsgBox)
//       "windowName"            Text: the name plate (GameMessage::windowName)
//       "windowMsg"             Text + FrameAnimation (GameMessage::windowMsg)
//
// The message text's FrameAnimation, on the object of GameMessage::windowMsg,
// holds the short shakes "msgLRShake" and "msgUDshake"; each ends where the
// text rests. The window starts closed; nothing in it catches touches.

// The window's lower edge lies this far above the bottom of its parent,
// clear of the story footer.
inline constexpr float kMessageWindowBottom = 140;
inline constexpr float kMessageWindowHeight = 330;
inline constexpr const char* kMessageLRShakeClip = "msgLRShake";
inline constexpr const char* kMessageUDShakeClip = "msgUDshake";

// Builds the window under parent (which should fill the screen) and returns its root.
eng::Object* buildMessageWindow(eng::Object& parent);

// The room search's message window: the same parts with GameMessageSearchRoom
// (its interpreter and mode left for the room search to set) and a clear
// "touchArea" over the window whose press is its ScreenTouched.
eng::Object* buildSearchRoomMessageWindow(eng::Object& parent);

// A small typewriter box of that size, centred in parent:
//   "GameMessageMini"   GameMessageMini over a faint box
//     "windowMsg"       Text (GameMessageMini::windowMsg)
//     "touchArea"       its press is GameMessageMini::ScreenTouched
eng::Object* buildMiniMessageBox(eng::Object& parent, eng::Vec2 size = {600, 220});
