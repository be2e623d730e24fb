#pragma once

namespace eng {
class Templates;
}

// The UI template "AdManager": an empty object carrying the ad manager.
void registerAdTemplates(eng::Templates& templates);
