#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class InputField;
}

class popUP_setting;

// The content of the player-name dialog: a family name and a given name,
// typed or drawn at random, checked here (forbidden words, both parts,
// characters outside the Basic Multilingual Plane), confirmed, and sent to
// the server as the first naming (tutorial step 0) or as a rename. Names are
// shown family name first with nothing between the parts; what the player
// typed is shown as written, never read as markup.
class popUP_nameEditor final : public eng::Component {
public:
    ENG_COMPONENT(popUP_nameEditor)

    static constexpr const char* kNgWords = "ng_word";
    static constexpr const char* kGivenNames = "F_word";
    static constexpr const char* kFamilyNames = "L_word";
    static constexpr const char* kForbiddenText = "有NG字眼!";
    static constexpr const char* kNoGivenNameText = "請輸入名字";
    static constexpr const char* kNoFamilyNameText = "請輸入姓氏";
    static constexpr const char* kSpecialCharacterText = "有特殊字元，請不要使用!";
    static constexpr const char* kConfirmHead = "<size=35><color=#DE0C80>";
    static constexpr const char* kConfirmTail = "</color></size>\n\n確定要這個名字嗎?";
    static constexpr const char* kWrongStepText = "參數錯誤，即將重啟遊戲";
    static constexpr const char* kWrongTutorialId = "error_wrong_tutorial_id";
    static constexpr const char* kIllegalUserName = "error_illegal_user_name";
    static constexpr const char* kCreateEvent = "pevo_create";

    popUP_nameEditor() = default;
    // A copy keeps the template's parts, not what was typed or read.
    popUP_nameEditor(const popUP_nameEditor& o)
        : eng::Component(o), firstName(o.firstName), lastName(o.lastName), popUP_Setting(o.popUP_Setting) {}

    // The given name and the family name.
    eng::Handle<eng::InputField> firstName;
    eng::Handle<eng::InputField> lastName;
    // The stock component of the same dialog, which closes it.
    eng::Handle<popUP_setting> popUP_Setting;

    // The two parts as read at the press of the done button.
    std::string firstName_text;
    std::string lastName_text;
    // Forbidden words, given names and family names, one per line of the
    // built-in text resources.
    std::vector<std::string> ng_str;
    std::vector<std::string> f_str;
    std::vector<std::string> l_str;
    // The name went out as the first naming.
    bool isTurtorial = false;

    // Buttons: a random given and family name; done (check, confirm, send).
    void randomName();
    void done_Name();

    // The steps after done: the checks, the sending and the answer.
    [[nodiscard]] bool checkName();
    void setName();
    void checkSetName(std::optional<std::string> err);
    void Done_setName();

    void remapReferences(const eng::CloneMap& map) override;

protected:
    // Each showing starts from the cached player's names and reads the lists again.
    void onEnable() override;

private:
    void readWordLists();
};
