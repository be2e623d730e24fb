#pragma once

namespace eng {
class Templates;
}

// The built-in templates of the touch feedback (see touchEffect): the effect
// layer, the tap effect and the finger trail. Built in code, since they are
// part of the application and show before any content is downloaded.
void registerEffectTemplates(eng::Templates& templates);
