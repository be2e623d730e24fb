#pragma once

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "scenario/modes/EvidenceBoxMode.h"

namespace eng {
class Image;
class Object;
class Text;
}  // namespace eng
class GameInterpreter;
class footer_Game_controller;

// The evidence box: a paged grid of thumbnails on a strip that eases to the
// current page, a large view of the selected piece and its zoom page. In play
// the player presents one piece; in review the box only shows what was found.
class ModeMurkleEvidence final : public EvidenceBoxMode {
public:
    ENG_COMPONENT(ModeMurkleEvidence)

    static constexpr float kPageWidth = 566;
    static constexpr float kCellWidth = 132;
    static constexpr float kRowHeight = 130;
    static constexpr int kColumns = 4;
    static constexpr const char* kFooterName = "footer_Evidence";
    static constexpr const char* kReviewTitle = "已獲得的證據";
    // The thumbnail's child in a cell of the page template.
    static constexpr const char* kThumbName = "thumb";

    eng::Handle<eng::Text> title;
    eng::Handle<eng::Text> bigBoxName;
    eng::Handle<eng::Image> bigBoxImage;
    eng::Handle<eng::Image> itemZoomImage;
    eng::Handle<eng::Object> cursor;
    eng::Handle<eng::Object> leftArrow, rightArrow, returnBtn, confirmBtn, hintBtn;
    eng::Handle<eng::Object> itemZoomPage, itemZoomRect;
    eng::Handle<eng::Object> listScollRoot;
    // A page of 8 cells (4 columns, 2 rows) in reading order.
    eng::Handle<eng::Object> listPrefab;
    eng::Handle<eng::Object> selfFooter;
    eng::Handle<footer_Game_controller> footerController;
    eng::Handle<GameInterpreter> interpreter;

    int nowPage = 0;
    int maxPage = 1;
    int maxItem = 8;
    int nowIndex = 0;
    bool isGame = false;
    std::shared_ptr<DataModeEvidence> data;

    // Where the cursor stands over piece k, for the strip at (stripX, stripY).
    static float CursorX(int k, float stripX);
    static float CursorY(int k, float stripY);

    void Setup(std::shared_ptr<DataModeEvidence> record, std::string name, ModeView view) override;
    void CustomUpdate() override;
    void ExitMode() override;

    // A cell's control: the cell's name is its piece's index.
    void MouseClick(const std::string& cellName);
    void PageBack();
    void PageNext();
    void OpenItemZoom();
    void CloseItemView();
    void ConfirmSelect();

    void remapReferences(const eng::CloneMap& map) override;

private:
    void pick(int piece);
    void changePage(int page);
    void placeCursor(bool withY);
    void backKey();
};
