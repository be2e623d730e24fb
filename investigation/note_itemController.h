#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Image;
class Object;
class Text;
}  // namespace eng
class note_Controller;

// One entry of the memo: a name picture over the entry's notes. The entry
// eases its height towards endheight every frame; a tap hands the height its
// text needs to the memo view, which decides whether it opens or closes.
class note_itemController final : public eng::Component {
public:
    ENG_COMPONENT(note_itemController)

    static constexpr float kWidth = 720;
    static constexpr float kSmallHeight = 80;
    // The file's last entry: tall enough that any entry above it can be
    // scrolled to the top of the view.
    static constexpr float kLastHeight = 1030;
    // The height moves by this share of the gap per second.
    static constexpr float kEaseRate = 10;

    // Set on the template.
    eng::Handle<eng::Object> root;
    eng::Handle<eng::Image> Name;
    eng::Handle<eng::Text> Title;
    eng::Handle<eng::Text> Content;

    eng::Handle<note_Controller> controller;
    int index = 0;
    float endheight = kSmallHeight;

    void preset(eng::SpritePtr name, const std::string& content, float height, int index, note_Controller* owner);
    void SetTitle_content(const std::string& title, const std::string& content);
    // The entry's control: tells the view how much room the text needs.
    void getTouch();
    // Collapsed (the height it moves to is about 80).
    bool isSmall() const;
    // The entry's distance from the top of the content.
    float getPosY() const;
    void setHeight(float height);
    void setIndex(int i) { index = i; }
    float height() const;

    // A line of a memo file as rich text: "[-]" ends a colour, the player's
    // names are put in as plain text, "[rrggbb]" opens a colour and a
    // backslash followed by n breaks the line. A bracket that does not close,
    // a closing one without an opening and a bracketed word that is not a
    // colour stay as written; a colour end with no colour open is dropped.
    static std::string ConvertMarkup(std::string_view text);
    // Backslash followed by n made a line break.
    static std::string WithLineBreaks(std::string_view text);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void update() override;
};
