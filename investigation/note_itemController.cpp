/*
 * Fills one memo entry and eases its height frame by frame. After preset has put in the picture,
 * the text and a starting height, a tap only reports how much room the text needs; the owning view
 * decides the new endheight, and update moves the entry there. Height and position are read from
 * root's rectangle on each call, so nothing cached can drift from the layout.
 */
#include "investigation/note_itemController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "investigation/note_Controller.h"
#include "scenario/ADVDatabase.h"

namespace {

constexpr std::string_view kColourEnd = "[-]";
constexpr std::string_view kFirstName = "[USER_FIRST_NAME]";
constexpr std::string_view kLastName = "[USER_LAST_NAME]";

// Needs at to be no larger than s.size(), since substr throws beyond that; the loop in
// ConvertMarkup keeps to it. Near the end substr gives a shorter piece, which simply fails to
// match.
bool startsWith(std::string_view s, size_t at, std::string_view prefix) { return s.substr(at, prefix.size()) == prefix; }

bool isHexColour(std::string_view v) {
    if (v.size() != 6 && v.size() != 8) return false;
    return std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

eng::RectTransform* rectOf(const eng::Handle<eng::Object>& o) {
    eng::Object* object = o.get();
    return object ? object->getComponent<eng::RectTransform>() : nullptr;
}

}  // namespace

// One pass from left to right, with open counting the colours begun and not yet ended.
// "[ff0000]Hi[-][-]" gives one opening and one closing tag: the second end finds open at 0.
std::string note_itemController::ConvertMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    int open = 0;
    size_t i = 0;
    while (i < text.size()) {
        // The fixed tokens are tested before the general bracket branch, which would otherwise
        // write out their '[' as text and miss the rest.
        if (startsWith(text, i, kColourEnd)) {
            if (open > 0) {
                out += "</color>";
                --open;
            }
            i += kColourEnd.size();
        } else if (startsWith(text, i, kFirstName)) {
            // A name is what the player typed: nothing in it may become markup.
            out += eng::escapeRichText(ADVDatabase::UserFirstName());
            i += kFirstName.size();
        } else if (startsWith(text, i, kLastName)) {
            out += eng::escapeRichText(ADVDatabase::UserLastName());
            i += kLastName.size();
        } else if (text[i] == '[') {
            const size_t close = text.find(']', i + 1);
            const std::string_view inner =
                close == std::string_view::npos ? std::string_view() : text.substr(i + 1, close - i - 1);
            if (isHexColour(inner)) {
                out += "<color=#";
                out += inner;
                out += '>';
                ++open;
                i = close + 1;
            } else {
                // Only the bracket is consumed, so a colour behind it is still found: in
                // "[a[ff0000]" the first '[' and the a are copied, then the colour opens.
                out += '[';
                ++i;
            }
        } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            i += 2;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

std::string note_itemController::WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void note_itemController::preset(eng::SpritePtr name, const std::string& content, float height, int i,
                                 note_Controller* owner) {
    controller = owner;
    if (eng::Image* picture = Name.get()) {
        picture->sprite = std::move(name);
        // No picture leaves the plate empty rather than a white block.
        picture->setEnabled(picture->sprite != nullptr);
    }
    SetTitle_content("", content);
    setHeight(height);
    // Target and current height start equal; with an old endheight left in place, update would
    // ease the fresh entry away from its size.
    endheight = height;
    setIndex(i);
}

void note_itemController::SetTitle_content(const std::string& title, const std::string& content) {
    if (eng::Text* t = Title.get()) t->text = WithLineBreaks(title);
    if (eng::Text* c = Content.get()) c->text = ConvertMarkup(content);
}

void note_itemController::getTouch() {
    note_Controller* owner = controller.get();
    eng::Text* content = Content.get();
    if (!owner || !content) return;
    const auto* rect = content->object().getComponent<eng::RectTransform>();
    const float y = rect ? rect->anchoredPosition().y : 0;
    owner->GetTouch(index, content->preferredHeight() - y);
}

// Judged by the target, so an entry still easing shut already counts as collapsed.
bool note_itemController::isSmall() const { return endheight > 75 && endheight < 85; }

float note_itemController::getPosY() const {
    // The pivot's share is added to reach the top edge: height 80, pivot 0.5 and anchored y -120
    // give a top at -80, returned as 80.
    const eng::RectTransform* rect = rectOf(root);
    if (!rect) return 0;
    // Entries hang from the top of the content, so their tops sit at y <= 0.
    return -(rect->anchoredPosition().y + rect->sizeDelta.y * (1 - rect->pivot.y));
}

float note_itemController::height() const {
    const eng::RectTransform* rect = rectOf(root);
    return rect ? rect->sizeDelta.y : 0;
}

void note_itemController::setHeight(float h) {
    if (eng::RectTransform* rect = rectOf(root)) rect->sizeDelta = {kWidth, h};
}

void note_itemController::update() {
    const float now = height();
    // Easing alone only nears the target, so the last unit is taken in one step.
    if (std::fabs(endheight - now) <= 1) {
        setHeight(endheight);
        return;
    }
    // A long frame must not carry the height past where it goes.
    const float k = std::min(1.0f, kEaseRate * float(engine().time().deltaTime));
    // From 80 towards 380 with frames of 0.02 s, k is 0.2 and the height goes to 140, then 188;
    // from 0.1 s upwards k is 1 and it lands at once.
    setHeight(now + (endheight - now) * k);
}

void note_itemController::remapReferences(const eng::CloneMap& map) {
    map.remap(root);
    map.remap(Name);
    map.remap(Title);
    map.remap(Content);
    map.remap(controller);
}
