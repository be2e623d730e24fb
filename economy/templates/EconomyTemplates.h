#pragma once

namespace eng {
class Templates;
}

// The economy's UI templates: its content components on the login-bonus
// dialogs of the dialog service (added to the shapes that the dialog
// templates make, so those must be registered first), the hunt-event
// window and the charm-point gate.
void registerEconomyTemplates(eng::Templates& templates);
