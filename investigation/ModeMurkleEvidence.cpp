/*
 * Shows the evidence box: a sideways strip of pages whose cells each stand for one piece. Setup
 * builds the strip and picks piece 0; cell clicks and the page arrows go through pick, which
 * updates the cursor, caption and large picture, while CustomUpdate slides the strip towards
 * nowPage. In play, ConfirmSelect closes the box and reports the picked piece to the interpreter;
 * in review it does nothing. The zoom page saves the footer's buttons on opening and restores them
 * on closing.
 */
#include "investigation/ModeMurkleEvidence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "investigation/FeaturePicture.h"
#include "investigation/ModeFooter.h"
#include "scenario/ADVDatabase.h"
#include "scenario/GameInterpreter.h"
#include "scenario/footer_Game_controller.h"
#include "scenario/modes/MemoService.h"
#include "scenario/modes/ModeRecordText.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"

namespace {

void setShown(const eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* object = o.get()) object->setActive(shown);
}

// Acts like a tap: a control that is not interactable refuses the press.
bool press(eng::Object* o) {
    eng::Button* button = o ? o->getComponent<eng::Button>() : nullptr;
    return button && button->interactable && button->click();
}

// The memo closes whenever a mode opens over the story.
void closeOpenMemo() {
    MemoService* memo = eng::Engine::current().manager<MemoService>();
    MemoView* view = memo ? memo->note() : nullptr;
    if (view && view->object().activeInHierarchy()) view->closeNote();
}

}  // namespace

// `k` counts through the whole box, with two rows of kColumns to a page. Piece 2 * kColumns is
// column 0 of page 1, at stripX - 196 + kPageWidth, which comes to -196 once the strip has slid
// one page left. The cells are paged by maxItem, so that must equal 2 * kColumns for cursor and
// cells to agree.
float ModeMurkleEvidence::CursorX(int k, float stripX) {
    return stripX - 196 + float(k % kColumns) * kCellWidth + float(k / (2 * kColumns)) * kPageWidth;
}

float ModeMurkleEvidence::CursorY(int k, float stripY) {
    // The first kColumns pieces of a page form the upper row, the rest the lower one.
    return k % (2 * kColumns) < kColumns ? stripY - 65 + kRowHeight : stripY - 65;
}

void ModeMurkleEvidence::Setup(std::shared_ptr<DataModeEvidence> record, std::string, ModeView view) {
    // The interpreter refuses a file without a record or without pieces
    // before it opens the box, so no stand-in record is needed here.
    data = std::move(record);
    isGame = view == ModeView::Play;
    // Returning here leaves the box unopened, because its object is activated only near the end of
    // Setup.
    if (!data || data->items.empty()) {
        eng::log::error("the evidence box has nothing to show");
        return;
    }
    if (eng::Image* zoom = itemZoomImage.get()) {
        zoom->object().setLocalPosition({0, 0, 0});
        zoom->object().setLocalScale({1, 1, 1});
    }
    closeOpenMemo();
    if (isGame) AudioManager::PlayBGM("bgm07");

    footer_Game_controller* footer = OpenModeFooter(interpreter.get(), selfFooter, kFooterName);
    footerController = footer;
    setShown(confirmBtn, isGame);
    setShown(returnBtn, !isGame);
    setShown(hintBtn, false);
    setShown(itemZoomPage, false);
    if (isGame) {
        if (footer) footer->ActivateBtns({footer_Game_controller::kMyPage, footer_Game_controller::kMenu});
        if (eng::Text* t = title.get()) t->text = data->title;
    } else {
        if (footer) footer->ActivateBtns({footer_Game_controller::kEvidence});
        if (eng::Text* t = title.get()) t->text = kReviewTitle;
    }

    const int pieces = int(data->items.size());
    // Rounds up: with a maxItem of 8, 8 pieces give (8 + 7) / 8 = 1 page and 9 pieces give 2.
    maxPage = (pieces + maxItem - 1) / maxItem;
    nowPage = 0;
    nowIndex = 0;
    eng::Object* strip = listScollRoot.get();
    if (strip) {
        const eng::Vec3 p = strip->localPosition();
        // The strip jumps back to page 0 before pick(0), since the cursor is placed from the
        // strip's current position.
        strip->setLocalPosition({0, p.y, p.z});
    }
    pick(0);

    const eng::Object* prefab = listPrefab.get();
    if (strip && prefab) {
        // Counting down keeps the remaining indices valid even if a child leaves the list as it is
        // destroyed. The template must live outside the strip, or it would be destroyed too.
        for (size_t c = strip->childCount(); c-- > 0;) strip->child(c)->destroy();
        std::vector<eng::Object*> pages;
        for (int p = 0; p < maxPage; ++p) {
            eng::Object* page = prefab->clone(strip);
            page->setName("page" + std::to_string(p));
            page->setLocalPosition({kPageWidth * float(p), 0, 0});
            page->setLocalScale({1, 1, 1});
            page->setActive(false);
            // Cells start hidden and are shown one per piece below, so spare cells on the last
            // page stay hidden.
            for (size_t c = 0; c < page->childCount(); ++c) page->child(c)->setActive(false);
            pages.push_back(page);
        }
        for (int k = 0; k < pieces; ++k) {
            eng::Object* page = pages[size_t(k / maxItem)];
            page->setActive(true);
            eng::Object* cell = size_t(k % maxItem) < page->childCount() ? page->child(size_t(k % maxItem)) : nullptr;
            if (!cell) continue;
            // The name carries the piece number that MouseClick parses back, so renaming a cell
            // breaks its click.
            cell->setName(std::to_string(k));
            cell->setActive(true);
            // A copied control still calls for the template's cell; each
            // cell reports its own name.
            if (auto* button = cell->getComponent<eng::Button>()) {
                button->onClick.removeAll();
                const eng::Handle<ModeMurkleEvidence> self(this);
                const eng::Handle<eng::Object> named(cell);
                button->onClick.add([self, named] {
                    ModeMurkleEvidence* b = self.get();
                    const eng::Object* o = named.get();
                    if (b && o) b->MouseClick(o->name());
                });
            }
            if (eng::Object* thumb = cell->findChild(kThumbName)) {
                if (auto* image = thumb->getComponent<eng::Image>()) {
                    image->sprite = FeaturePicture(nullptr, data->items[size_t(k)].boxListName, interpreter.get());
                    // Without a picture the thumbnail is made transparent.
                    image->color = image->sprite ? eng::Color::white() : eng::Color::clear();
                }
            }
        }
    }
    setShown(leftArrow, false);
    setShown(rightArrow, maxPage > 1);
    object().setActive(true);
    object().setAsLastSibling();

    const eng::Handle<ModeMurkleEvidence> self(this);
    // The callback holds a handle, so a back press after the box is gone does nothing.
    AndroidBackManager::instance()->Push_withCall(&object(), [self] {
        if (ModeMurkleEvidence* box = self.get()) box->backKey();
    });
}

// In review the back key presses the return button; in play it clicks the footer's home button,
// and only while that is active.
void ModeMurkleEvidence::backKey() {
    if (!isGame) {
        press(returnBtn.get());
        return;
    }
    footer_Game_controller* footer = footerController.get();
    if (footer && footer->isMyPageActive()) {
        if (eng::Button* home = footer->btns[footer_Game_controller::kMyPage].get()) home->click();
    }
}

void ModeMurkleEvidence::CustomUpdate() {
    eng::Object* strip = listScollRoot.get();
    if (!strip) return;
    const eng::Vec3 p = strip->localPosition();
    const float target = -kPageWidth * float(nowPage);
    float x = p.x;
    if (x != target) {
        const float distance = target - x;
        // Each frame covers a tenth of the remaining distance, but at least 1 unit. From 0 to -300
        // the strip moves 30, then 27, and so on; the minimum makes it arrive instead of creeping
        // ever closer.
        const float step = std::max(std::abs(distance) / 10, 1.0f);
        x = std::abs(distance) <= step ? target : x + (distance > 0 ? step : -step);
        x = std::nearbyint(x);
        strip->setLocalPosition({x, p.y, p.z});
    }
    // Keeps the cursor on its cell while the strip slides. Only x follows; the row was set by
    // pick.
    placeCursor(false);
}

void ModeMurkleEvidence::placeCursor(bool withY) {
    eng::Object* c = cursor.get();
    const eng::Object* strip = listScollRoot.get();
    if (!c || !strip) return;
    const eng::Vec3 s = strip->localPosition();
    const eng::Vec3 p = c->localPosition();
    c->setLocalPosition({CursorX(nowIndex, s.x), withY ? CursorY(nowIndex, s.y) : p.y, p.z});
}

void ModeMurkleEvidence::pick(int piece) {
    // An out-of-range piece leaves the previous pick in place.
    if (!data || piece < 0 || size_t(piece) >= data->items.size()) return;
    nowIndex = piece;
    placeCursor(true);
    const DataEvidence& e = data->items[size_t(piece)];
    if (eng::Text* caption = bigBoxName.get()) caption->text = e.name;
    if (eng::Image* view = bigBoxImage.get()) {
        view->sprite = FeaturePicture(nullptr, e.boxViewName, interpreter.get());
        view->color = view->sprite ? eng::Color::white() : eng::Color::clear();
    }
}

void ModeMurkleEvidence::MouseClick(const std::string& cellName) {
    ADVDatabase::Sound::PlaySE_OK();
    const std::optional<int> piece = mode_record::parseDecimal(cellName);
    if (!piece) {
        eng::log::error("an evidence cell without a piece: ", cellName);
        return;
    }
    pick(*piece);
}

void ModeMurkleEvidence::changePage(int page) {
    // The page stays within the box, whatever the arrows ask.
    nowPage = std::clamp(page, 0, std::max(maxPage - 1, 0));
    // Turning a page picks its first piece: with a maxItem of 8, page 1 picks piece 8. The strip
    // itself moves later, in CustomUpdate.
    pick(std::min(maxItem * nowPage, data ? int(data->items.size()) - 1 : 0));
    setShown(leftArrow, nowPage > 0);
    setShown(rightArrow, nowPage < maxPage - 1);
}

void ModeMurkleEvidence::PageBack() { changePage(nowPage - 1); }

void ModeMurkleEvidence::PageNext() { changePage(nowPage + 1); }

void ModeMurkleEvidence::OpenItemZoom() {
    if (!data || size_t(nowIndex) >= data->items.size()) return;
    eng::Image* zoom = itemZoomImage.get();
    if (zoom) zoom->sprite = FeaturePicture(nullptr, data->items[size_t(nowIndex)].boxZoomName, interpreter.get());
    ADVDatabase::Sound::PlaySE_OK();
    if (zoom) {
        zoom->object().setLocalPosition({0, 0, 0});
        zoom->object().setLocalScale({1, 1, 1});
    }
    setShown(itemZoomPage, true);
    if (footer_Game_controller* footer = footerController.get()) {
        // Saved before everything is switched off, because CloseItemView brings back the saved
        // set.
        footer->SaveActiveBtn();
        footer->DeActivateAllBtn();
    }
    if (eng::Object* page = itemZoomPage.get()) {
        const eng::Handle<ModeMurkleEvidence> self(this);
        // The zoom page registers its own back action, which closes the zoom and not the box.
        AndroidBackManager::instance()->Push_withCall(page, [self] {
            if (ModeMurkleEvidence* box = self.get()) box->CloseItemView();
        });
    }
}

void ModeMurkleEvidence::CloseItemView() {
    eng::Object* page = itemZoomPage.get();
    // A page already closed returns here, so the footer is not restored, nor the cancel sound
    // played, a second time.
    if (!page || !page->activeSelf()) return;
    page->setActive(false);
    if (footer_Game_controller* footer = footerController.get()) footer->LoadActiveBtn();
    ADVDatabase::Sound::PlaySE_Cancel();
}

void ModeMurkleEvidence::ConfirmSelect() {
    if (!isGame || !data || size_t(nowIndex) >= data->items.size()) return;
    // Piece, index and interpreter are copied out before ExitMode, so the report does not depend
    // on the box's state after closing. The box is hidden first, so whatever the interpreter opens
    // next does not meet it on screen.
    const DataEvidence presented = data->items[size_t(nowIndex)];
    const int index = nowIndex;
    const eng::Handle<GameInterpreter> target = interpreter;
    ExitMode();
    if (GameInterpreter* in = target.get()) in->ConfirmEvidence(index, presented.jumpLabel, presented.penaltyScore);
}

void ModeMurkleEvidence::ExitMode() {
    // Hidden directly and not through CloseItemView, so no cancel sound plays and the saved footer
    // buttons are not restored; the next Setup chooses the footer's buttons anew.
    setShown(itemZoomPage, false);
    setShown(confirmBtn, false);
    setShown(returnBtn, false);
    setShown(hintBtn, false);
    setShown(leftArrow, false);
    setShown(rightArrow, false);
    if (eng::Object* strip = listScollRoot.get()) {
        for (size_t c = strip->childCount(); c-- > 0;) strip->child(c)->destroy();
    }
    object().setActive(false);
    setShown(selfFooter, false);
}

// A new handle to a part of the box needs a line here, or a cloned box would keep pointing at the
// template's part.
void ModeMurkleEvidence::remapReferences(const eng::CloneMap& map) {
    map.remap(title);
    map.remap(bigBoxName);
    map.remap(bigBoxImage);
    map.remap(itemZoomImage);
    map.remap(cursor);
    map.remap(leftArrow);
    map.remap(rightArrow);
    map.remap(returnBtn);
    map.remap(confirmBtn);
    map.remap(hintBtn);
    map.remap(itemZoomPage);
    map.remap(itemZoomRect);
    map.remap(listScollRoot);
    map.remap(listPrefab);
    map.remap(selfFooter);
    map.remap(footerController);
    map.remap(interpreter);
}
