#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "scenario/modes/RoomSearchMode.h"

namespace eng {
class Button;
class Image;
class Object;
class Text;
}  // namespace eng
class GameEvent;
class GameInterpreter;
class GameMessageSearchRoom;
class GameScreen;

// The room search: the player looks at a room one screen (a part) at a
// time, moves between the parts by arrow or swipe, and taps the room's
// objects, each of which runs a short scripted event set (a line of talk, a
// banner, an item found, a move, a picture or help page, an object shown or
// made tappable). When the last item-giving set has ended, the completion
// animation plays and the chapter goes on.
//
// One instance, on the mode's template inside the story page; the template
// sets the references below. The interpreter opens it with Setup and steps
// it with CustomUpdate; the template's controls call the operations marked
// for them. Every run ends with ExitMode (the completion or the exit to My
// Page), which clears the registries for the next room.
class ModeMurkleSearchRoom final : public RoomSearchMode {
public:
    ENG_COMPONENT(ModeMurkleSearchRoom)

    // The prologue's tutorial room: no exit, and its two one-time helps.
    static constexpr const char* kTutorialRoomName = "searchroom_tutorial";
    static constexpr const char* kAtlas = "advSearchRoom";
    static constexpr const char* kMusic = "bgm07";
    static constexpr const char* kOpeningAnimation = "seachroom_opn.swf";
    static constexpr const char* kItemCountFormat = "<color=red>{0}</color> / {1}";
    static constexpr const char* kFirstHelp = "tutorial_searchroom";
    static constexpr const char* kMoveHelp = "tutorial_searchroom1";
    static constexpr int kHelpSeason = 100;
    // The room's pictures are drawn at this many times their pixel size.
    static constexpr float kPictureScale = 1.5f;
    static constexpr float kScreenWidth = 720;
    static constexpr float kScreenHeight = 1280;
    // Where the parts off screen wait, and where the stands and the opening
    // animation are parked.
    static constexpr float kSpareY = 5000;
    static constexpr float kStandParkedY = 100000;
    static constexpr float kOpeningParkedY = 50000;
    static constexpr int kSlideFrames = 10;
    static constexpr float kPopSpeed = 0.08f;
    static constexpr float kPopStartScale = 0.05f;
    // Presses on an item count only where its picture is at least this opaque.
    static constexpr float kItemHitAlpha = 0.1f;
    static constexpr double kOpeningSeconds = 1.0;
    static constexpr double kBannerSeconds = 1.5;
    static constexpr double kNoteSeconds = 0.5;
    static constexpr double kCompleteWait = 0.2;
    static constexpr double kAfterCompleteAnime = 1.0;
    static constexpr int kEndFadeSteps = 12;
    static constexpr eng::Vec3 kNotePlace{0, 6000, 0};

    // The ways' direction codes, as on a keypad.
    enum Direction : int { kNoDirection = 0, kDown = 2, kLeft = 4, kRight = 6, kUp = 8 };
    // Move types of the ways and of moveTo.
    enum MoveType : int { kInstant = -1, kSlide = 0, kPopIn = 1, kPopOut = 2 };

    // Set on the template.
    std::vector<eng::TextAssetPtr> testScripts;  // developer rooms; the first is used without a room
    bool autoStart = false;                      // developer start when the object is enabled
    eng::Handle<eng::Button> btnExit;
    eng::Handle<eng::Object> footer;
    eng::Handle<eng::Text> itemCountText;
    eng::Handle<eng::Object> itemPrefab;
    eng::Handle<eng::Object> contentItem;
    eng::SpritePtr unknownImg;
    eng::Handle<eng::Object> noteRoot;
    eng::Handle<eng::Object> notePrefab;
    eng::Handle<eng::Object> compAnimePrefab;  // with a FrameAnimation and an AnimeADVuse
    eng::Handle<eng::Object> roomRoot;         // the part on screen
    eng::Handle<eng::Object> unuseRoomRoot;    // the parts off screen, drawn behind roomRoot
    eng::Handle<GameInterpreter> interpreter;
    eng::Handle<GameScreen> gameScreen;
    eng::Handle<GameMessageSearchRoom> gameMessage;
    eng::Handle<eng::Object> startUI;
    eng::Handle<eng::Object> showImgUI;
    eng::Handle<eng::Image> showImgObj;
    eng::Handle<eng::Object> helpUI;  // with an Image
    eng::Handle<eng::Object> arrowLeft, arrowRight, arrowDown, arrowUp;  // each with a FrameAnimation

    // The room being played, and its registries.
    std::shared_ptr<DataModeSearchRoom> data;
    std::map<std::string, eng::Handle<eng::Object>> allobjs;
    std::map<std::string, DataModeSearchBase*> evObjsData;
    // Each item-giving set's first itemGet event, in the set order; one item-bar slot each.
    std::vector<const DataSearchRoomEvent*> evSetHaveItem;
    int allItemCount = 0;
    int gotItemCount = 0;
    std::vector<eng::Handle<eng::Image>> itemImages;
    const std::vector<DataSearchRoomEvent>* currentEVSet = nullptr;
    const DataSearchRoomEvent* currentEV = nullptr;
    eng::Handle<eng::Object> currentEVObj;
    DataModeSearchBase* currentEVObjData = nullptr;
    const DataSearchRoomPart* currentRoomPartData = nullptr;
    bool canControl = false;
    eng::Handle<GameEvent> gameEvent;
    eng::SpriteAtlasPtr spriteAtlas;
    std::string openLWF = kOpeningAnimation;
    int helpIndex = 0;
    bool isBtnHelp = false;

    ModeMurkleSearchRoom() = default;
    // A copy keeps the template's references and settings, not a room.
    ModeMurkleSearchRoom(const ModeMurkleSearchRoom& o);

    // Called by the interpreter.
    void Setup(std::shared_ptr<DataModeSearchRoom> room) override;
    void CustomUpdate() override;
    void EndMsg() override;

    // The press of an item with an event set, and the room's own set after the opening.
    void StartEvent(eng::Object* obj);
    // The completion animation's end.
    void CompAnimeEnd();

    // The template's controls and the drag relay.
    void MoveLeft();
    void MoveRight();
    void MoveDown();
    void MoveUp();
    void BtnHelp();
    void CloseShowHelp();
    void CloseShowImg();
    void CloseStartUI();
    void PrepareExitMode();
    // An event's move: control off, type 0 (slide) becomes instant, no direction.
    void StartMoveEV(const std::string& name, int type);

    eng::Routine ReadyToStart();
    void SetupMoveArrow();
    void StartMove(const std::string& targetName, int type, int dir);
    void MoveEnd(eng::Object& target);
    void StartShowImg(const std::string& img);
    void StartShowHelp(const std::string& helpName);
    // Teardown, then the mode's object hides.
    void ExitMode();
    void Dispose();

    // The event runner.
    void NextEvent();
    // Ends the current event of the set that runs now.
    void EndCurrentEvent();
    void EndEventSet();

    // A picture of the room: the atlas, else the chapter's story pictures;
    // nullptr (logged) when neither has it.
    eng::SpritePtr LoadImg(const std::string& name);
    bool isTutorialRoom() const;
    bool isMoving() const { return m_moving; }
    // The size a part's or an item's picture is shown at, in picture pixels:
    // the given one, or the picture's own where none is given (0 without a
    // picture); a turned part takes its given sizes the other way round.
    static eng::Vec2 PartSize(const DataModeSearchBase& part, const eng::Sprite* sprite);
    static eng::Vec2 ItemSize(const DataModeSearchBase& item, const eng::Sprite* sprite);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    // The developer start.
    void onEnable() override;

private:
    std::shared_ptr<DataModeSearchRoom> TestRoom() const;
    void BuildRoom();
    eng::Object* BuildPart(DataSearchRoomPart& part);
    eng::Object* BuildItem(eng::Object& part, DataSearchRoomItem& item, eng::Vec2 partSize);
    void RegisterItem(eng::Object& o, DataSearchRoomItem& item);
    void PreloadStands();
    void MakeItemBar();
    void UpdateItemBar(const DataSearchRoomEvent& ev);
    void WriteItemCount();
    // The end of an event's field, for the set run it was started in; an end
    // that comes after that run is over is dropped.
    void EndEventOf(uint64_t run);
    void StartItemGet(const DataSearchRoomEvent& ev, uint64_t run);
    void ItemGetEnded(const DataSearchRoomEvent* ev, uint64_t run, uint64_t session);
    void StartComplete();
    eng::Routine ShowNote(std::string key, uint64_t run);
    eng::Routine Complete();
    eng::Routine CompleteEnd();
    eng::Routine EndRoutine();
    eng::Routine Slide(eng::Handle<eng::Object> target, eng::Handle<eng::Object> current, int dir);
    eng::Routine PopIn(eng::Handle<eng::Object> target);
    eng::Routine PopOut(eng::Handle<eng::Object> target, eng::Handle<eng::Object> current);
    void Move(int dir);
    eng::Object* CurrentPartObject() const;
    void ShowTutorialHelp(const char* help, int expected);
    void DeveloperStart();

    // Each Setup starts a run of the mode and each set a run of its own;
    // callbacks carry the ones they were started in.
    uint64_t m_session = 0;
    uint64_t m_runCount = 0;
    uint64_t m_setRun = 0;  // 0 while no set runs
    // The set run that opened the picture view, the help view and the talk.
    uint64_t m_imgRun = 0;
    uint64_t m_helpRun = 0;
    uint64_t m_talkRun = 0;
    bool m_talkOpen = false;
    bool m_moving = false;
    bool m_completing = false;
    bool m_completeEnded = false;
    // The item-get whose animation still plays.
    struct PendingItem {
        const DataSearchRoomEvent* ev = nullptr;
        uint64_t run = 0;
    };
    PendingItem m_pendingItem;
};
