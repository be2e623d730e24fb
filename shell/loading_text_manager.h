#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// On a progress variant of the loading overlay: shows the manager's progress
// pair now_load / total_load as a horizontally filled bar and a percentage.
class loading_text_manager final : public eng::Component {
public:
    ENG_COMPONENT(loading_text_manager)

    eng::Handle<eng::Image> text_Mask;
    eng::Handle<eng::Image> lip;
    eng::Handle<eng::Image> i_dot;
    std::vector<eng::Handle<eng::Image>> dot;
    eng::Handle<eng::Image> load_bar;
    eng::Handle<eng::Text> load_text;

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void onEnable() override;
    void update() override;
};
