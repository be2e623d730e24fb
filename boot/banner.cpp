/*
 * Runs a row of banner pages that a swipe moves one at a time, and carries out the command of a
 * tapped one. banner::init() matches the server's list against the pages on show, drops, refreshes
 * or adds pages, sorts them by id and lays them out. A drag goes through banner_touchSensor to the
 * scroll view and then to setTouch(), which picks the page in auto_index; update() eases the
 * holder there once the touch is over. Entry i of nowPoints is the dot for page i, so both lists
 * must grow and shrink together.
 */
#include "boot/banner.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "boot/DownloadImgManager.h"
#include "boot/roles/BannerPictures.h"
#include "boot/roles/ShopTabs.h"
#include "boot/webView_manager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "server/ServerResCache.h"
#include "shell/FileManager.h"
#include "shell/popUP_manager.h"

namespace {

std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) parts.push_back(part);
    // getline drops the empty part after a final comma; adding it back makes "a,b," three parts,
    // as many as "a,b,c".
    if (text.back() == ',') parts.emplace_back();
    return parts;
}

}  // namespace

// banner_item

void banner_item::init(const ResEnterMyPageData::MyPageBannerData& data) {
    if (DownloadImgManager* images = DownloadImgManager::GetInstance())
        images->DownloadImg(data.imageURL, picture.get(), nullptr, true);
    bannerID = data.bannerID;
    command = data.command;
    commandParam = data.commandParam;
    commandParam2 = data.commandParam2;
}

void banner_item::btn_press() {
    if (command == kOpenURL) {
        if (popUP_manager* dialogs = popUP_manager::GetInstance()) dialogs->show_webView_popUp(commandParam);
    } else if (command == kGoShop) {
        if (ShopTabs* shop = eng::role<ShopTabs>())
            shop->popShopTab(webView_manager::ShopTab(commandParam));
        else
            eng::log::warn("banner: no shop to open");
    } else if (command == kShowPOPUPImg) {
        if (BannerPictures* viewer = eng::role<BannerPictures>())
            viewer->showBannerPictures(splitCommas(commandParam), splitCommas(commandParam2));
        else
            eng::log::warn("banner: no picture viewer to open");
    } else {
        eng::log::info("banner ", bannerID, ": command not known: ", command);
    }
}

void banner_item::remapReferences(const eng::CloneMap& map) { map.remap(picture); }

// banner

const char* banner::templateOf(bannerType type) {
    switch (type) {
        case bannerType::footer_banner: return "footer_banner";
        case bannerType::small_banner: return "small_banner";
        case bannerType::mypage_banner: break;
    }
    // Reached by mypage_banner and by any value outside the enum.
    return "mypage_banner";
}

// Takes the first live item that has a RectTransform. A result of 0 makes update() stop before it
// divides by the width.
float banner::pageWidth() const {
    for (const auto& item : contents)
        if (const eng::Object* o = item.get())
            if (const auto* rect = o->getComponent<eng::RectTransform>()) return rect->size().x;
    return 0;
}

namespace {

// Out of its row at once: a destroyed object leaves only at the frame's end.
void remove(eng::Object* o) {
    if (!o) return;
    o->setParent(nullptr);
    o->destroy();
}

}  // namespace

void banner::dropAt(size_t i) {
    remove(contents[i].get());
    contents.erase(contents.begin() + long(i));
    if (i < nowPoints.size()) {
        remove(nowPoints[i].get());
        nowPoints.erase(nowPoints.begin() + long(i));
    }
}

void banner::init() {
    const ResEnterMyPageData* page = ServerResCache::MyPageData().get();
    std::vector<ResEnterMyPageData::MyPageBannerData> pending = page ? page->bannerList : decltype(pending){};
    if (!bannerImg) bannerImg = FileManager::LoadSpriteAtlas(kAtlas);

    // Items already shown stay (their pictures asked for again); the rest go with their dots.
    for (size_t i = contents.size(); i-- > 0;) {
        // Walking backwards keeps the indices still to be visited valid when dropAt() erases an
        // entry.
        banner_item* item = contents[i].get() ? contents[i]->getComponent<banner_item>() : nullptr;
        auto same = item ? std::find_if(pending.begin(), pending.end(), [&](const auto& d) { return d.bannerID == item->bannerID; })
                         : pending.end();
        if (same == pending.end()) {
            // A dead handle or an object without a banner_item ends here too, so the sort below
            // can use getComponent without a null check.
            dropAt(i);
            continue;
        }
        item->init(*same);
        // Each record is used up by one page; what is left in pending has no page yet and gets a
        // new one.
        pending.erase(same);
    }
    eng::Object* root = Content_root.get();
    eng::Templates& templates = engine().service<eng::Templates>();
    for (const auto& data : pending) {
        eng::Object* made = root ? templates.instantiate(templateOf(banner_Type), root) : nullptr;
        banner_item* item = made ? made->getComponent<banner_item>() : nullptr;
        if (!item) {
            eng::log::error("banner: the item template ", templateOf(banner_Type), " cannot be made");
            eng::Object::destroy(made);
            continue;
        }
        eng::Object* dot = point_root.get() ? templates.instantiate(kPointTemplate, point_root.get()) : nullptr;
        item->init(data);
        contents.emplace_back(made);
        // Stored even when no dot was made, as an empty handle, to keep both lists in step.
        nowPoints.emplace_back(dot);
    }

    index = 0;
    auto_index = 0;
    isTouch = false;
    if (root) {
        if (auto* rect = root->getComponent<eng::RectTransform>()) rect->setAnchoredPosition({0, 0});
    }
    const float w = pageWidth();
    end_pos = {-0.5f * w, 0, 0};
    if (bannerImg) {
        white_point = bannerImg->getSprite(kWhitePoint);
        gray_point = bannerImg->getSprite(kGrayPoint);
    }

    // Only the pages are sorted: the dots are lit by position, so dot i serves whichever page
    // lands there. Pages with equal ids keep their order.
    std::stable_sort(contents.begin(), contents.end(), [](const auto& a, const auto& b) {
        return a->template getComponent<banner_item>()->bannerID < b->template getComponent<banner_item>()->bannerID;
    });
    if (!root) return;
    // Pages side by side from the holder's left edge, in id order.
    for (size_t i = 0; i < contents.size(); ++i) {
        eng::Object* o = contents[i].get();
        o->setAsLastSibling();
        o->setLocalScale({1, 1, 1});
        if (auto* rect = o->getComponent<eng::RectTransform>()) {
            rect->anchorMin = rect->anchorMax = {0, 0.5f};
            rect->pivot = {0.5f, 0.5f};
            // With w = 100 the centres stand at 50, 150 and 250, and three pages make the holder's
            // sizeDelta.x 300.
            rect->setAnchoredPosition({w * (float(i) + 0.5f), 0});
        }
    }
    if (auto* rect = root->getComponent<eng::RectTransform>()) rect->sizeDelta.x = w * float(contents.size());
}

void banner::update() {
    if (contents.empty()) return;
    const float w = pageWidth();
    eng::Object* root = Content_root.get();
    // A page of no width has no current page and nowhere to ease to.
    if (!root || !(w > 0)) return;
    const float x = root->localPosition().x;
    // Pages rest at half-page positions, so cutting the fraction gives a stable index: with w =
    // 100, x = -250 gives int(2.5) = 2. Pulled slightly before the start, x = 30 still gives 0.
    index = int(-x / w);
    for (size_t i = 0; i < nowPoints.size(); ++i) {
        eng::Object* dot = nowPoints[i].get();
        eng::Image* image = dot ? dot->getComponent<eng::Image>() : nullptr;
        if (image) image->sprite = int(i) == index ? white_point : gray_point;
    }
    if (isTouch) return;
    end_pos = {-w * float(auto_index) - 0.5f * w, 0, 0};
    // Capped at 1 so that a slow frame cannot overshoot: 0.02 s covers a tenth of the remaining
    // distance, 0.2 s or more lands on the target.
    const float t = std::min(1.f, kEaseRate * float(engine().time().deltaTime));
    const eng::Vec3 p = root->localPosition();
    root->setLocalPosition({x + (end_pos.x - x) * t, p.y * (1 - t), p.z * (1 - t)});
}

// Acts only on a change of state, so a repeated call with the same isTouch_ does nothing. The page
// is noted at the start because index follows the drag; the swipe then moves one page from there,
// however long it was: from page 1 of three, left gives 0 and right gives 2.
void banner::setTouch(bool isTouch_, bool isLeft) {
    if (isTouch_ && !isTouch) auto_index = index;
    if (!isTouch_ && isTouch) {
        if (isLeft && auto_index > 0)
            --auto_index;
        else if (!isLeft && auto_index < int(contents.size()) - 1)
            ++auto_index;
    }
    isTouch = isTouch_;
}

// contents and nowPoints are left out because the copy constructor leaves them empty and init()
// fills them.
void banner::remapReferences(const eng::CloneMap& map) {
    map.remap(Content_root);
    map.remap(point_root);
}

// banner_touchSensor

void banner_touchSensor::onInitializePotentialDrag(const eng::PointerEvent& e) {
    if (eng::ScrollRect* scroll = compScrollRect.get()) scroll->onInitializePotentialDrag(e);
}

void banner_touchSensor::onBeginDrag(const eng::PointerEvent& e) {
    if (eng::ScrollRect* scroll = compScrollRect.get()) scroll->onBeginDrag(e);
    startPos = e.position;
    if (banner* b = banner_.get()) b->setTouch(true, false);
}

void banner_touchSensor::onDrag(const eng::PointerEvent& e) {
    if (eng::ScrollRect* scroll = compScrollRect.get()) scroll->onDrag(e);
}

void banner_touchSensor::onEndDrag(const eng::PointerEvent& e) {
    if (eng::ScrollRect* scroll = compScrollRect.get()) scroll->onEndDrag(e);
    // A finger moving right, from 100 to 300, gives d = -200 and so the previous page; moving left
    // gives the next one.
    const float d = startPos.x - e.position.x;
    if (banner* b = banner_.get()) b->setTouch(false, d < 0);
}

void banner_touchSensor::remapReferences(const eng::CloneMap& map) {
    map.remap(banner_);
    map.remap(compScrollRect);
}
