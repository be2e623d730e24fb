#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "shell/buttonEffect.h"

// A small window with one button per character; a button opens all the
// characters' pictures in the picture viewer, on that character's page. One
// window at a time per running engine, replaced when another template is
// asked for.
class CharaWindowManager final : public eng::Component {
public:
    ENG_COMPONENT(CharaWindowManager)

    // Set on the template: the window's box, and the characters' picture
    // names in button order.
    eng::Handle<buttonEffect> root;
    std::vector<std::string> standNames;

    // The window made from the template `name`: the one there is when it came
    // from that template, else a new one (an old one from another template is
    // destroyed). Nothing, logged, when the template cannot be had.
    static CharaWindowManager* GetInstance(const std::string& name);
    // The name of the template the window was made from.
    static const std::string& TemplateName();

    // In front of its siblings, shown, popping in, with a back-key entry.
    void Show();
    // The pictures of every character in the viewer, on page `index`.
    void BtnGoCharaPage(int index);
    // The cancel sound; the window hides.
    void BtnClose();

    void remapReferences(const eng::CloneMap& map) override { map.remap(root); }

protected:
    void onDestroy() override;
};
