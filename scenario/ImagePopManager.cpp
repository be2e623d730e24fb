/*
 * Clones one page per picture into a strip and eases that strip to the chosen page. Both Show
 * variants fill data first; open then builds the pages and dots and wires their swipes and clicks
 * to GoPage, Draging and Dragend. Those three only set the page index and flags, and update does
 * the moving, frame by frame. BtnClose removes the pages but only hides the viewer, which
 * instance() hands out again for the next opening.
 */
#include "scenario/ImagePopManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "boot/DownloadImgManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/UrlForLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "scenario/ADVDatabase.h"
#include "scenario/ItemSlideMove.h"
#include "shell/AndroidBackManager.h"
#include "shell/FileManager.h"
#include "shell/buttonEffect.h"
#include "shell/popUP_manager.h"

namespace {

eng::RawImage* pictureOf(eng::Object& page) { return page.getComponentInChildren<eng::RawImage>(true); }

void setStripX(eng::RectTransform& strip, float x) {
    const eng::Vec2 p = strip.anchoredPosition();
    strip.setAnchoredPosition({x, p.y});
}

}  // namespace

// A field missing from this list starts at its default in the copy, so a new template part has to
// be added here and, if it is a handle, in remapReferences too.
ImagePopManager::ImagePopManager(const ImagePopManager& o)
    : eng::Component(o),
      contentImage(o.contentImage),
      scrollRect(o.scrollRect),
      pointRoot(o.pointRoot),
      popEffect(o.popEffect),
      prefabImgType1(o.prefabImgType1),
      prefabImgType2(o.prefabImgType2),
      prefabPoint(o.prefabPoint),
      pointNow(o.pointNow),
      pointOther(o.pointOther) {}

ImagePopManager* ImagePopManager::existing() { return eng::existingSingleton<ImagePopManager>(); }

// Gives null when the template cannot be loaded or carries no viewer, so callers must check the
// result.
ImagePopManager* ImagePopManager::instance() {
    if (ImagePopManager* v = existing()) return v;
    const eng::TemplateAssetPtr viewerTemplate = FileManager::LoadPrefab(kTemplate);
    if (!viewerTemplate) return nullptr;
    popUP_manager* dialogs = popUP_manager::GetInstance();
    eng::Object* made = viewerTemplate->instantiate(dialogs ? dialogs->Canvas_root.get() : nullptr);
    ImagePopManager* v = made ? made->getComponent<ImagePopManager>() : nullptr;
    if (!v) {
        eng::log::error("the template ", kTemplate, " has no picture viewer");
        // Nothing has been registered at this point, so a leftover object would gain a twin with
        // each further call.
        if (made) made->destroy();
        return nullptr;
    }
    eng::Engine::current().setManager<ImagePopManager>(v);
    return v;
}

void ImagePopManager::onDestroy() {
    // Only the registered viewer empties the slot; destroying another instance leaves the
    // registration alone.
    if (existing() == this) engine().setManager<ImagePopManager>(nullptr);
}

int ImagePopManager::PageAt(float x, int pageCount) {
    // At x = -700 the quotient is about 1.45, which gives page 1. With no pages, the inner max
    // keeps the upper bound at 0, because std::clamp needs a low bound that is not above the high
    // one.
    const int page = int(std::nearbyint(std::fabs(x / kPageWidth)));
    return std::clamp(page, 0, std::max(0, pageCount - 1));
}

void ImagePopManager::Show(const std::vector<eng::TexturePtr>& textures, const Links& linkurls) {
    std::vector<std::string> names;
    // A null texture still adds an empty name, so PageCount matches the number of pages that open
    // makes.
    for (const eng::TexturePtr& t : textures) names.push_back(t ? t->name : std::string());
    data = std::move(names);
    open(textures.size(), linkurls, [&](size_t i, eng::RawImage& picture) {
        picture.texture = textures[i];
        // A missing picture leaves its page empty rather than a white sheet.
        if (!picture.texture) picture.color = eng::Color::clear();
    });
}

void ImagePopManager::Show(const std::vector<std::string>& urls, const Links& linkurls) {
    data = urls;
    DownloadImgManager* images = DownloadImgManager::GetInstance();
    open(urls.size(), linkurls, [&](size_t i, eng::RawImage& picture) {
        // The page is destroyed when the viewer closes; a late picture then reaches nothing.
        images->DownloadImg(urls[i], &picture, nullptr, true);
    });
}

// `picture` is called only inside the loop and is not kept, which is why both callers may capture
// their arguments by reference.
template <class FillPicture>
void ImagePopManager::open(size_t count, const Links& linkurls, FillPicture picture) {
    if (popUP_manager* dialogs = popUP_manager::GetInstance()) dialogs->isPOPing = true;
    object().setActive(true);
    // Show may be called while an earlier opening is still up; without this the new pages would
    // line up behind the old ones.
    clearPages();
    eng::RectTransform* strip = contentImage.get();
    const bool several = count > 1;
    eng::Object* pageTemplate = several ? prefabImgType2.get() : prefabImgType1.get();
    if (!strip || !pageTemplate) {
        eng::log::error("picture viewer: its template lacks the page strip or a page");
    } else {
        for (size_t i = 0; i < count; ++i) {
            const std::string name = std::to_string(i);
            if (several) {
                eng::Object* dotTemplate = prefabPoint.get();
                eng::Object* dots = pointRoot.get();
                if (dotTemplate && dots) {
                    eng::Object* dot = dotTemplate->clone(dots);
                    dot->setName(name);
                    // The first dot keeps its template's colour: colourDots runs only when the
                    // page changes, and an opening starts with both page indices at 0.
                    if (i > 0)
                        if (auto* g = dot->getComponent<eng::Graphic>()) g->color = pointOther;
                    if (auto* b = dot->getComponent<eng::Button>()) {
                        // The click may come after the viewer is gone, so the action holds a
                        // handle and tests it instead of keeping `this`. The index is copied
                        // because `i` moves on with the loop.
                        const eng::Handle<ImagePopManager> self(this);
                        const int index = int(i);
                        b->onClick.add([self, index] {
                            if (ImagePopManager* v = self.get()) v->GoPage(index);
                        });
                    }
                    dot->setActive(true);
                }
            }
            eng::Object* page = pageTemplate->clone(&strip->object());
            page->setName(name);
            if (eng::RawImage* p = pictureOf(*page)) picture(i, *p);
            addSlide(*page, int(i), int(count), linkurls);
            page->setActive(true);
        }
    }
    // The viewer is reused, so the page and the strip position of the last opening must both go
    // back to 0. A strip left at -968 would make update pick page 2 again.
    nowPageIndex = lastPageIndex = targetX = lastX = 0;
    isDraging = isAutoScrollLock = false;
    if (strip) setStripX(*strip, 0);
    object().setAsLastSibling();
    if (buttonEffect* pop = popEffect.get()) pop->popUp(buttonEffect::kDialogPopSpeed);
    if (AndroidBackManager* stack = AndroidBackManager::instance()) {
        const eng::Handle<ImagePopManager> self(this);
        stack->Push_withCall(&object(), [self] {
            if (ImagePopManager* v = self.get()) v->BtnClose();
        });
    }
}

// Of three pages, page 1 gets GoPage(0) for the left swipe and GoPage(2) for the right one; the
// outer pages lack the action that would leave the row. Only the fast swipes are set, so after a
// slow drag the strip settles on the nearest page through Dragend.
void ImagePopManager::addSlide(eng::Object& page, int i, int count, const Links& linkurls) {
    auto* slide = page.addComponent<ItemSlideMove>();
    slide->compScrollRect = scrollRect;
    const eng::Handle<ImagePopManager> self(this);
    auto go = [self](int index) {
        return [self, index] {
            if (ImagePopManager* v = self.get()) v->GoPage(index);
        };
    };
    if (i > 0) slide->SlideLeftInEndDragFast = go(i - 1);
    if (i < count - 1) slide->SlideRightInEndDragFast = go(i + 1);
    slide->InitDrag = [self] {
        if (ImagePopManager* v = self.get()) v->Draging();
    };
    slide->DragEnd = [self] {
        if (ImagePopManager* v = self.get()) v->Dragend();
    };
    if (linkurls && size_t(i) < linkurls->size()) {
        // Copied into the action, since the caller's list may no longer exist when the page is
        // tapped.
        const std::string link = (*linkurls)[size_t(i)];
        slide->TouchImage = [self, link] {
            if (ImagePopManager* v = self.get()) v->ImageAction(link);
        };
    }
}

// Does not check the index; the dots and swipes wired here pass only existing pages. The lock
// keeps update from replacing the choice with the nearest page, and m_swipeChosePage tells the
// Dragend that follows a swipe to leave the lock on.
void ImagePopManager::GoPage(int index) {
    isAutoScrollLock = true;
    nowPageIndex = index;
    m_swipeChosePage = true;
}

void ImagePopManager::Draging() {
    isDraging = true;
    isAutoScrollLock = true;
    // Forgets the choice of an earlier swipe or dot; otherwise Dragend would keep the lock after a
    // drag that chose no page.
    m_swipeChosePage = false;
}

void ImagePopManager::Dragend() {
    isDraging = false;
    // Without a swipe the strip settles where the finger left it: on the nearest page.
    if (!m_swipeChosePage) isAutoScrollLock = false;
}

void ImagePopManager::ImageAction(const std::string& url) {
    if (url.empty()) {
        eng::log::info(kEmptyLink);
        return;
    }
    ADVDatabase::Sound::PlaySE_OK();
    eng::log::info("picture link: ", eng::urlForLog(url));
    if (popUP_manager* dialogs = popUP_manager::GetInstance()) dialogs->show_webView_popUp(url);
}

void ImagePopManager::clearPages() {
    for (eng::Object* holder : {contentImage ? &contentImage->object() : nullptr, pointRoot.get()}) {
        if (!holder) continue;
        // Runs from the last child down, so the indices still to visit stay right even if a
        // destroyed child leaves the list at once.
        for (size_t i = holder->childCount(); i-- > 0;) {
            eng::Object* child = holder->child(i);
            // Hidden at once, so a layout in this frame already leaves it out.
            child->setActive(false);
            child->destroy();
        }
    }
}

void ImagePopManager::BtnClose() {
    clearPages();
    data.clear();
    ADVDatabase::Sound::PlaySE_Cancel();
    if (popUP_manager* dialogs = popUP_manager::instance()) dialogs->isPOPing = false;
    object().setActive(false);
}

void ImagePopManager::colourDots() {
    eng::Object* dots = pointRoot.get();
    if (!dots) return;
    int position = 0;
    for (size_t i = 0; i < dots->childCount(); ++i) {
        eng::Object* dot = dots->child(i);
        // Dots of the previous opening can still be children while they await destruction.
        // Counting three of them would put the new first dot at position 3 and colour the wrong
        // one.
        if (dot->isBeingDestroyed()) continue;
        if (auto* g = dot->getComponent<eng::Graphic>()) g->color = position == nowPageIndex ? pointNow : pointOther;
        ++position;
    }
}

void ImagePopManager::update() {
    eng::RectTransform* strip = contentImage.get();
    if (!strip) return;
    float x = strip->anchoredPosition().x;
    // Unlocked, the page follows the strip: x = -700 gives page 1 and a target of -484.
    if (!isAutoScrollLock) {
        nowPageIndex = PageAt(x, PageCount());
        targetX = int(-kPageWidth * float(nowPageIndex));
    }
    // During a drag the scroll view moves the strip, and easing here would pull against the
    // finger.
    if (isDraging) return;
    // GoPage changes only the index, so its target is worked out here, together with the new dot
    // colours.
    if (nowPageIndex != lastPageIndex) {
        colourDots();
        lastPageIndex = nowPageIndex;
        targetX = int(-kPageWidth * float(nowPageIndex));
    }
    const float target = float(targetX);
    if (x == target) return;
    const float distance = target - x;
    // Halves the distance each frame but moves at least kMinStep, which cannot overshoot because
    // the distance is larger than that. From 0 to -484 the strip passes -242, -363, -423.5,
    // -453.75, -468.875 and -478.875, then snaps over the last 5.125.
    if (std::fabs(distance) > kMinStep) {
        const float step = std::max(std::fabs(distance) / 2, kMinStep);
        x += distance > 0 ? step : -step;
    } else {
        // Stops the scroll view's own movement, which could carry the strip off the target, before
        // the unlock lets the strip's position decide the page again.
        if (eng::ScrollRect* s = scrollRect.get()) s->stopMovement();
        isAutoScrollLock = false;
        x = target;
    }
    setStripX(*strip, x);
}

void ImagePopManager::remapReferences(const eng::CloneMap& map) {
    map.remap(contentImage);
    map.remap(scrollRect);
    map.remap(pointRoot);
    map.remap(popEffect);
    map.remap(prefabImgType1);
    map.remap(prefabImgType2);
    map.remap(prefabPoint);
}
