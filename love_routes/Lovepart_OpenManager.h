#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"
#include "home/roles/LoveRouteOpenedNotice.h"

namespace eng {
class Image;
}
class buttonEffect;

// The pop-up that tells the player a man's love route has opened: one
// picture per man, a button to the love-story page and a close button.
class Lovepart_OpenManager final : public eng::Component, public LoveRouteOpenedNotice {
public:
    ENG_COMPONENT(Lovepart_OpenManager)

    static constexpr const char* kTemplate = "Lovepart_Open";

    // The pop-up, made hidden under the dialog service's normal layer on
    // first use and kept; nothing when the template is missing.
    static Lovepart_OpenManager* instance();
    // The pop-up if it was made; never makes it.
    static Lovepart_OpenManager* existing();

    Lovepart_OpenManager() = default;
    Lovepart_OpenManager(const Lovepart_OpenManager& o)
        : eng::Component(o), root(o.root), pupupSprites(o.pupupSprites), img(o.img) {}

    // The panel's pop effect.
    eng::Handle<buttonEffect> root;
    // One picture per man, by man index.
    std::vector<eng::SpritePtr> pupupSprites;
    eng::Handle<eng::Image> img;

    // Shows the pop-up of man openIndex on top, the panel popping in; the
    // back key closes it. A man without a picture shows none.
    void Show(int openIndex);
    // Confirm sound, hidden, the love-story page opened with its fade-in.
    void BtnGoLovepart();
    // Cancel sound, hidden.
    void BtnClose();

    void showOpened(int character) override { Show(character); }
    bool isShown() override;

    void remapReferences(const eng::CloneMap& map) override;
};
