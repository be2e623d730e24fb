#pragma once

#include "engine/core/Math.h"

namespace eng {
class Object;
class Templates;
}  // namespace eng
class banner;
class notice_bar;

// The UI templates of the home banners and the news ticker: the carousel
// "banner_carousel" with its scroll view, the items "mypage_banner",
// "footer_banner" and "small_banner", the page dot "point", the ticker
// "notice_bar" with its fixed first line, and the ticker's line "notice_bar_text".
void registerBannerTemplates(eng::Templates& templates);

inline constexpr const char* kBannerCarouselTemplate = "banner_carousel";
inline constexpr const char* kNoticeBarTemplate = "notice_bar";

// A page places its carousel and its ticker with these, centred at position
// in the parent's rectangle; nullptr when the template cannot be made.
banner* placeBanner(eng::Object& parent, eng::Vec2 position);
notice_bar* placeNoticeBar(eng::Object& parent, eng::Vec2 position);
