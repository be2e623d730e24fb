#include "app/Client.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

// A first picture while the client starts; later work replaces it.
void buildFirstScene(eng::Engine&) {
    eng::shapes::Page page = eng::shapes::makePage(nullptr, "preInit");
    auto line = [&](const char* name, const char* text, float size, float y, float height) {
        eng::Object* o = eng::Object::create(name, page.root);
        auto* rt = o->addComponent<eng::RectTransform>();
        rt->sizeDelta = {640, height};
        rt->setAnchoredPosition({0, y});
        auto* t = o->addComponent<eng::Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = eng::Alignment::MiddleCenter;
        return t;
    };
    line("title", "Murkle", 96, 60, 140)->bold = true;
    line("status", "載入中…", 32, -60, 50)->color = eng::Color{0.72f, 0.75f, 0.82f, 1};
}

}  // namespace

void installClient(eng::Engine& engine) { engine.registerScene(kFirstScene, buildFirstScene); }

}  // namespace app
