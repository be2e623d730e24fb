#pragma once

// How an investigation mode opens: played as the scenario asks ("GameMode"),
// or as the scenario footer's read-only review of what was found so far.
enum class ModeView { Play, Review };
