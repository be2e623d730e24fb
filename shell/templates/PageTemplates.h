#pragma once

namespace eng {
class Object;
class Templates;
}  // namespace eng

// The header bar and the footer menu that every page template of the home
// scene carries, built in code at the 720 x 1280 reference size. Page
// templates embed their own copies with buildPageHeader / buildPageFooter;
// the two are also registered as templates of their own. Buttons carry plain
// object names so that scripts can tap them:
//   header: "header_status", "header_shop", "header_ticket"
//   footer: "footer_home", "footer_storyMap", "footer_appealTime",
//           "footer_zukan", "footer_help"

inline constexpr const char* kPageHeaderTemplate = "page_header";
inline constexpr const char* kPageFooterTemplate = "page_footer";
inline constexpr float kPageHeaderHeight = 140;
inline constexpr float kPageFooterHeight = 140;

// The header across the top of parent, with its header_controller wired; returns its root.
eng::Object* buildPageHeader(eng::Object& parent);
// The footer across the bottom of parent, with its foot_controller wired; returns its root.
eng::Object* buildPageFooter(eng::Object& parent);

void registerPageTemplates(eng::Templates& templates);
