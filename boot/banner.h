#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "server/records/HomeRecords.h"

namespace eng {
class Object;
class RawImage;
class ScrollRect;
}  // namespace eng

// One banner of the carousel: a remote picture and the command a tap runs.
class banner_item final : public eng::Component {
public:
    ENG_COMPONENT(banner_item)

    static constexpr const char* kOpenURL = "OpenURL";
    static constexpr const char* kGoShop = "GoShop";
    static constexpr const char* kShowPOPUPImg = "ShowPOPUPImg";

    banner_item() = default;
    banner_item(const banner_item& o)
        : eng::Component(o), bannerID(o.bannerID), command(o.command), commandParam(o.commandParam),
          commandParam2(o.commandParam2), picture(o.picture) {}

    int bannerID = 0;
    std::string command;
    std::string commandParam;
    std::string commandParam2;
    eng::Handle<eng::RawImage> picture;

    // Asks the image cache for the picture and keeps the command.
    void init(const ResEnterMyPageData::MyPageBannerData& data);
    // Runs the command: a web page, the shop on a tab, or the picture viewer.
    void btn_press();

    void remapReferences(const eng::CloneMap& map) override;
};

// The carousel of the home page's banners: pages side by side under
// Content_root, one dot per page under point_root, easing to the chosen page.
class banner final : public eng::Component {
public:
    ENG_COMPONENT(banner)

    enum class bannerType { mypage_banner = 0, footer_banner = 1, small_banner = 2 };
    // The item template of each type: the type's own name.
    static const char* templateOf(bannerType type);

    static constexpr const char* kPointTemplate = "point";
    static constexpr const char* kAtlas = "banner";
    static constexpr const char* kWhitePoint = "white_point";
    static constexpr const char* kGrayPoint = "gray_point";
    // The share of the remaining distance covered per second of frame time.
    static constexpr float kEaseRate = 5;

    banner() = default;
    banner(const banner& o)
        : eng::Component(o), Content_root(o.Content_root), point_root(o.point_root), banner_Type(o.banner_Type) {}

    eng::Handle<eng::Object> Content_root;
    eng::Handle<eng::Object> point_root;
    std::vector<eng::Handle<eng::Object>> contents;
    std::vector<eng::Handle<eng::Object>> nowPoints;
    int index = 0;
    int auto_index = 0;
    bool isTouch = false;
    bannerType banner_Type = bannerType::mypage_banner;
    eng::Vec3 end_pos{};
    eng::SpriteAtlasPtr bannerImg;
    eng::SpritePtr white_point;
    eng::SpritePtr gray_point;

    // Rebuilds the pages from the home-page record the server sent last.
    void init();
    // The start (isTouch) or end of a swipe; an end moves one page, to the
    // previous one when isLeft, without wrapping round.
    void setTouch(bool isTouch_, bool isLeft);

    // The width of one page: the first item's; 0 without items.
    float pageWidth() const;

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void update() override;

private:
    void dropAt(size_t i);
};

// Turns a drag over the carousel into a page change, passing every drag event
// on to the scroll view first.
class banner_touchSensor final : public eng::Component,
                                 public eng::InitializePotentialDragHandler,
                                 public eng::BeginDragHandler,
                                 public eng::DragHandler,
                                 public eng::EndDragHandler {
public:
    ENG_COMPONENT(banner_touchSensor)

    banner_touchSensor() = default;
    banner_touchSensor(const banner_touchSensor& o)
        : eng::Component(o), banner_(o.banner_), compScrollRect(o.compScrollRect) {}

    eng::Handle<banner> banner_;
    eng::Handle<eng::ScrollRect> compScrollRect;
    eng::Vec2 startPos{};

    void onInitializePotentialDrag(const eng::PointerEvent& e) override;
    void onBeginDrag(const eng::PointerEvent& e) override;
    void onDrag(const eng::PointerEvent& e) override;
    void onEndDrag(const eng::PointerEvent& e) override;

    void remapReferences(const eng::CloneMap& map) override;
};
