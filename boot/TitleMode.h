#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class CanvasGroup;
class InputField;
class Object;
class Text;
}  // namespace eng

class downLoad_Page;
class loading_manager;
class popUP_manager;

// The version gate of the title scene: the installed version against the
// minimum and the store's current version, each split at "." into whole
// numbers and compared part by part from the first (the first part that
// differs decides; a part one version lacks counts as 0).
namespace version_gate {

enum class Verdict { ParseFail, ForcedUpdate, Review, Pass };

// The parts of a version, or nothing when one is not a whole number.
std::optional<std::vector<long>> parse(std::string_view version);
// Below zero when a is older than b, zero when equal, above zero when newer.
int compare(const std::vector<long>& a, const std::vector<long>& b);
// What the gate does; the review test runs only while not yet in review mode.
Verdict judge(std::string_view installed, std::string_view minimum, std::string_view store, bool alreadyReview);

}  // namespace version_gate

// The controller of the scene "Title": on every start, and again after every
// restart that a failure asks for, it closes what persistent managers may
// still show, plays the opening film, fetches the client information and
// applies the version gate (forced update, review mode), lets the player log
// in through the publisher SDK and then to the game server, shows a new
// player the terms of service and the name entry, brings the content up to
// date and loads the scene "MyPage".
class TitleMode final : public eng::Component {
public:
    ENG_COMPONENT(TitleMode)

    static constexpr const char* kSceneName = "Title";
    static constexpr const char* kHomeScene = "MyPage";
    static constexpr const char* kTestScene = "testArea";
    static constexpr const char* kOpeningFilm = "murkle_season1_op.mp4";
    static constexpr const char* kTitleMusic = "bgm14";
    static constexpr const char* kParseFailText = "確認版本失敗\n\n即將重啟遊戲";
    static constexpr const char* kUpdateText = "請至Google Play更新。\n\n有重要的更新\n請麻煩至Google Play更新本遊戲";
    static constexpr const char* kLoginFailText = "登入失敗\n\n請再嘗試一次";
    static constexpr const char* kNoUserIdText = "(測試版本使用)\n請輸入使用者ID";
    static constexpr const char* kDisagreeText = "若不同意「利用規約」，\n則無法開始遊玩遊戲";
    static constexpr const char* kDeleteAskText = "請問要刪除所有暫存檔嗎?";
    static constexpr const char* kDeletedText = "遊戲暫存資料已全部刪除完成！";
    // The version the application was built as.
    static constexpr const char* kBuiltVersion = "1.0.0";

    TitleMode() = default;
    // A copy keeps the template's parts, not the running state.
    TitleMode(const TitleMode& o)
        : eng::Component(o), downLoad_(o.downLoad_), CanvasGroup_(o.CanvasGroup_), ID_ver(o.ID_ver),
#if MURKLE_DEVELOPER_BUILD
          userID(o.userID),
#endif
          platforms(o.platforms) {
    }

    // Review mode: the installed version is newer than the store's. Set only
    // by the version gate, never cleared while the engine runs; the server
    // transport then uses the review gateway.
    static bool& isReview();
    // Prologue-only mode; set false at every content update and never true.
    static bool& isGoPrologue();
    // The installed version: kBuiltVersion unless set (tests and a packaged
    // application name their own).
    static std::string& applicationVersion();

    eng::Handle<downLoad_Page> downLoad_;
    eng::Handle<popUP_manager> popUP_instance;
    eng::Handle<loading_manager> loading_Manager;
    // The title's controls: transparent, and out of reach, until the film has ended.
    eng::Handle<eng::CanvasGroup> CanvasGroup_;
    // "ID: " + the player's public id + "\nVer: " + the installed version.
    eng::Handle<eng::Text> ID_ver;
#if MURKLE_DEVELOPER_BUILD
    // The developer's login token, filled from the preference "loginID".
    eng::Handle<eng::InputField> userID;
#endif
    // The login panels; the second is shown once the version gate passes.
    std::vector<eng::Handle<eng::Object>> platforms;

    // Buttons.
    // 0 facebook, 1 google, 2 apple, anything else a guest (after the notice).
    void do_login(int type);
#if MURKLE_DEVELOPER_BUILD
    // The developer login with the typed user id.
    void toMyPage();
    // The developer test area, after every package is prepared.
    void toTestArea();
#endif
    // Clears the stored content after asking.
    void deleteFile();
    void view_TermsofService();
    void Agree();

    // The steps, in the order they run.
    void closeManagerPOPUP();
    eng::Routine init();
    void start_GetClientInfo();
    void done_GetClientInfo();
    void start_login(const std::string& loginToken, const std::string& loginType);
    void done_Login(std::optional<std::string> account);
    void checkPlayerStatus();
    void popUp_TermsofService();
    void notAgree();
    void popUP_nameEditor();
    void prepare_intoMyPage(bool onlyPrologueBundle);
    eng::Routine check_update(bool onlyPrologueBundle);
    eng::Routine prepare_intoMyPage();
    static void work_sceneChange(const std::string& sceneName);

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void start() override;

private:
    void afterOpeningFilm();
    void showIdAndVersion(const std::string& publicId);
    void restartTitle();
    // Runs the manifest pass until the package store has its manifest.
    static eng::Routine loadManifest(bool onlyPrologueBundle);
#if MURKLE_DEVELOPER_BUILD
    static eng::Routine openTestArea();
#endif

    eng::RoutineHandle m_update;
};
