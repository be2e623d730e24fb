#pragma once

namespace eng {
class Templates;
}  // namespace eng

// The template "Lovepart_Open", built in code at the 720 x 1280 reference
// size: the route-opened pop-up with its dimmed backdrop, the panel "root"
// (popping in) holding the man's picture "img", the button "BtnGoLovepart"
// to the love-story page and the close button "Close". It ships no pictures
// of the men; content that has them fills pupupSprites.
void registerLoveRouteTemplates(eng::Templates& templates);
