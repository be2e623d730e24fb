#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/image/Texture.h"

namespace eng {
class Object;
class RawImage;
class RectTransform;
class ScrollRect;
}  // namespace eng
class buttonEffect;
class ItemSlideMove;

// The paged picture viewer: one or more pictures side by side, 484 units
// apart, that the player swipes through; with several pictures a row of
// page dots shows the current page and jumps to a page. A picture may carry
// a link that opens in the web view when it is tapped. Pictures come as
// textures or as web addresses that the image cache downloads into the pages.
//
// Other viewers derive from it (the love-story "about" pop-up): the fields,
// the paging of the per-frame update, GoPage, Draging and Dragend are theirs
// to use, and Show, GoPage and BtnClose may be replaced.
class ImagePopManager : public eng::Component {
public:
    ENG_COMPONENT(ImagePopManager)

    static constexpr const char* kTemplate = "ImagePopManager";
    static constexpr float kPageWidth = 484;
    // The easing's smallest step, and how near counts as arrived.
    static constexpr float kMinStep = 10;
    static constexpr const char* kEmptyLink = "網址是空的";

    using Links = std::optional<std::vector<std::string>>;

    // Set on the template.
    eng::Handle<eng::RectTransform> contentImage;  // the page strip
    eng::Handle<eng::ScrollRect> scrollRect;
    eng::Handle<eng::Object> pointRoot;
    eng::Handle<buttonEffect> popEffect;
    eng::Handle<eng::Object> prefabImgType1;  // the page of a single picture
    eng::Handle<eng::Object> prefabImgType2;  // a page of several
    eng::Handle<eng::Object> prefabPoint;     // a page dot with a button

    int nowPageIndex = 0;
    int lastPageIndex = 0;
    int targetX = 0;
    int lastX = 0;
    // One entry per page: the texture's name or the picture's address.
    std::vector<std::string> data;
    eng::Color pointNow{0.94f, 0, 0.49f, 1};
    eng::Color pointOther{0.5f, 0.5f, 0.5f, 1};
    bool isDraging = false;
    // The page to show was chosen (a swipe, a dot, GoPage); the strip moves to
    // it and the page is not taken from the strip's position meanwhile.
    bool isAutoScrollLock = false;

    ImagePopManager() = default;
    // A copy keeps the template's parts, not the pages of an opening.
    ImagePopManager(const ImagePopManager& o);

    // The viewer, made on first use under the dialog service's normal layer.
    static ImagePopManager* instance();
    // The viewer if it was made; never makes it.
    static ImagePopManager* existing();

    // Opens the viewer on pictures already loaded, or on picture addresses
    // (copied: the caller's list stays as it is). The link list has one
    // entry per picture; a page past its end has no link.
    void Show(const std::vector<eng::TexturePtr>& textures, const Links& linkurls = std::nullopt);
    void Show(const std::vector<std::string>& urls, const Links& linkurls = std::nullopt);

    virtual void GoPage(int index);
    // A drag began and ended; a drag that no swipe turned into a page change
    // lets the strip settle on the nearest page.
    void Draging();
    void Dragend();
    // Opens the link in the web view; an empty link only logs.
    void ImageAction(const std::string& url);
    // Destroys the pages and dots, the cancel sound, no dialog open, hidden.
    virtual void BtnClose();

    // The page under a strip position: |x / 484| to the nearest whole number
    // (halves to even), within the pages that exist.
    static int PageAt(float x, int pageCount);
    int PageCount() const { return int(data.size()); }

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void update() override;
    void onDestroy() override;

    // The opening common to both Show variants; picture(i, element) fills page i.
    template <class FillPicture>
    void open(size_t count, const Links& linkurls, FillPicture picture);
    // Gives page i its drag relay: swipes to the neighbours, taps to its link.
    void addSlide(eng::Object& page, int i, int count, const Links& linkurls);
    void clearPages();
    void colourDots();

private:
    bool m_swipeChosePage = false;
};
