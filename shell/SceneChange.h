#pragma once

#include <string>

#include "engine/core/Routine.h"

// The scene change behind the loading overlay that every screen moving to
// another scene runs: the overlay goes up, the scene loads in the background
// with its activation held back, and once the load has reported any progress
// the activation is allowed and the overlay ends. It runs on the persistent
// routine host, so it outlives the scene it leaves.
namespace SceneChange {

// Starts the change on CoroutineHub and returns at once.
void LoadScene(const std::string& sceneName, bool showLoading = true);

// The routine itself, for callers that run it inside a routine of their own.
// showLoading false leaves showing the overlay to the caller (the name entry
// shows it before the server call that precedes the change); the change ends
// it either way, and also when it is ended with the routine that runs it.
eng::Routine LoadSceneRoutine(std::string sceneName, bool showLoading);

}  // namespace SceneChange
