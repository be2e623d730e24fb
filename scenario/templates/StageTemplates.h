#pragma once

#include <string>

namespace eng {
class Object;
}  // namespace eng

// The parts of the story stage as the story page's template puts them
// together, built in code at the 720 x 1280 reference size. Each builder makes
// its part under `parent` (an element filling the screen) and returns the
// part's root; the page's template decides their order and wires the
// references into GameEvent and GameInterpreter.

// The clip of the item-get player and the one of a banner, each its object's
// frame animation's default clip.
inline constexpr const char* kItemGetClip = "itemGet";
inline constexpr const char* kNoteClip = "note";
// The banner's text element, below the banner's root.
inline constexpr const char* kNoteTextPath = "panel/text";

// The particle layers of the story page.
enum class ParticleKind { Rain, Drop, Smoke, Fire, Spark };

// "BG": a full-screen image, black and without a picture, to be
// GameEvent::BGobj (the root's Image). It catches no touches.
eng::Object* buildStageBackground(eng::Object& parent);

// A full-screen empty layer named `name` ("imgLayer1", "imgLayer2",
// "imgLayer3", "noteMother"), the parent of the preloaded stands, overlays or
// banners. Stands are placed on its x axis, so its centre is the stage's.
eng::Object* buildImageLayer(eng::Object& parent, const std::string& name);

// "ItemGetPlayer", inactive: an image (the item's picture, shown with its
// shape kept) with a FrameAnimation whose default clip kItemGetClip pops the
// picture in, holds it and raises AnimeEnd at its end, and an AnimeADVuse
// whose setImage is that image. It stays on screen after the clip until the
// end callback hides it. Both GameEvent::ItemPlayer and the interpreter's
// itemGetObj are this root.
eng::Object* buildItemGetPlayer(eng::Object& parent);

// "NotePrefab", inactive: the notification banner to copy under noteMother,
// a bar below the page header with a text element at kNoteTextPath. Its
// FrameAnimation's default clip kNoteClip slides it in, holds it for about
// two seconds, slides it out and deactivates it. A copy placed at local
// position (0, 0, 0) shows at the banner's place.
eng::Object* buildNotePrefab(eng::Object& parent);

// "GameScreen": the full-screen overlay (a RawImage, transparent black at
// first) with a full-screen white flash child "flash" (alpha 0), and the
// GameScreen component on the root with screenImage and flashImage wired.
// Neither catches touches.
eng::Object* buildScreenOverlay(eng::Object& parent);

// "BGFlash": a full-screen white flash image (alpha 0) with GameBackground on
// it, `flash` wired. Put it right above the background. It catches no touches.
eng::Object* buildBackgroundFlash(eng::Object& parent);

// An inactive full-screen particle layer: "rainObj", "dropObj", "smokeObj",
// "fireObj" or "sparkObj", with a ParticleEmitter set up for its kind (rain:
// thin streaks falling from above the top over the whole width; drop: bigger,
// slower drops; smoke, fire and sparks: rising from the bottom edge), a Canvas
// with its own sorting order (the layer's drawing order), ParticleParams with
// the stock values, and ParticleRain, ParticleDrop or (for the other three)
// ParticleBase.
eng::Object* buildParticleLayer(eng::Object& parent, ParticleKind kind);
