/*
 * Registers a builder that makes an object named after the AdManager template under the given
 * parent and attaches AdManager.
 */
#include "boot/templates/AdTemplates.h"

#include "boot/AdManager.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

void registerAdTemplates(eng::Templates& templates) {
    templates.add(AdManager::kTemplate, [](eng::Object& parent) {
        eng::Object* root = eng::Object::create(AdManager::kTemplate, &parent);
        root->addComponent<AdManager>();
        return root;
    });
}
