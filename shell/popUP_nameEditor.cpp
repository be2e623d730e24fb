/*
 * Runs the name dialog from prefilled fields to the server's answer. Each enable fills the two
 * fields and reads the word lists; the done button then copies the fields into members, checks
 * them and asks for confirmation. Only the confirm callback sends the name, as the first naming or
 * as a rename depending on the cached tutorial progress. The answer closes the dialog, shows a
 * warning and leaves it open, or leads back to the title scene. The loading state begun at sending
 * is ended on every path of the answer.
 */
#include "shell/popUP_nameEditor.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/util/Utf8.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "shell/AudioManager.h"
#include "shell/DialogHooks.h"
#include "shell/FileManager.h"
#include "shell/SceneChange.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"

namespace {

using Layout = popUP_setting::buttonType;

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

// Needs at < s.size(). Sets width to the bytes to skip, 1 or 3, and leaves it untouched when the
// answer is false.
bool isSpaceAt(std::string_view s, size_t at, size_t& width) {
    const char c = s[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
        width = 1;
        return true;
    }
    if (s.substr(at, kIdeographicSpace.size()) == kIdeographicSpace) {
        width = kIdeographicSpace.size();
        return true;
    }
    return false;
}

// White space off both ends, the full-width space included.
std::string_view trimmed(std::string_view s) {
    size_t width = 0;
    while (!s.empty() && isSpaceAt(s, 0, width)) s.remove_prefix(width);
    while (!s.empty()) {
        // From the last byte only a one-byte space can match, so the three-byte full-width space
        // needs its own suffix test below. Bytes inside a UTF-8 character are never ASCII, so no
        // character is cut in half.
        if (isSpaceAt(s, s.size() - 1, width)) {
            s.remove_suffix(1);
        } else if (s.size() >= kIdeographicSpace.size() &&
                   s.substr(s.size() - kIdeographicSpace.size()) == kIdeographicSpace) {
            s.remove_suffix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    return s;
}

// Splits a text resource at line feeds and drops a carriage return before each. Blank lines are
// kept: "a\r\nb\n" gives "a", "b" and "". A resource that cannot be loaded gives an empty list.
std::vector<std::string> lines(const std::string& name) {
    std::vector<std::string> out;
    const std::optional<std::string> text = FileManager::LoadText_FromResources(name);
    if (!text) return out;
    size_t start = 0;
    while (start <= text->size()) {
        const size_t nl = text->find('\n', start);
        std::string line = text->substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

void warn(const std::string& text) { popUP_manager::GetInstance()->show_warnSucess_popUp(text, Layout::warn); }

void endLoading() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

// Without a cached user this gives 0, so setName treats the player as not yet named.
int cachedProgress() {
    const auto& user = ServerResCache::UserData();
    return user ? user->tutorialProgress : 0;
}

}  // namespace

// A copied editor starts with the source's handles; remapping points them at the clone's own
// fields and stock component.
void popUP_nameEditor::remapReferences(const eng::CloneMap& map) {
    map.remap(firstName);
    map.remap(lastName);
    map.remap(popUP_Setting);
}

void popUP_nameEditor::onEnable() {
    const auto& user = ServerResCache::UserData();
    if (eng::InputField* f = firstName.get()) f->setTextWithoutNotify(user ? user->firstName : std::string());
    if (eng::InputField* l = lastName.get()) l->setTextWithoutNotify(user ? user->lastName : std::string());
    readWordLists();
}

void popUP_nameEditor::readWordLists() {
    ng_str = lines(kNgWords);
    f_str = lines(kGivenNames);
    l_str = lines(kFamilyNames);
}

// A field whose list is empty keeps its text. Only the fields change here; done_Name reads them
// later.
void popUP_nameEditor::randomName() {
    AudioManager::PlaySE_FromResources("se_01");
    eng::Random& random = engine().random();
    if (eng::InputField* f = firstName.get(); f && !f_str.empty())
        f->setText(f_str[size_t(random.range(0, int(f_str.size())))]);
    if (eng::InputField* l = lastName.get(); l && !l_str.empty())
        l->setText(l_str[size_t(random.range(0, int(l_str.size())))]);
}

void popUP_nameEditor::done_Name() {
    AudioManager::PlaySE_FromResources("se_01");
    // The confirmation and the sending both work from these copies, so a later edit of the fields
    // does not change the name being confirmed.
    firstName_text = firstName.get() ? firstName->text() : std::string();
    lastName_text = lastName.get() ? lastName->text() : std::string();
    if (!checkName()) return;
    // The typed parts go into the markup escaped, so a name shows as typed.
    const std::string confirm =
        kConfirmHead + eng::escapeRichText(lastName_text) + eng::escapeRichText(firstName_text) + kConfirmTail;
    // The callback may run after this editor is gone, so it holds a handle and looks the editor up
    // again instead of capturing this.
    const eng::Handle<popUP_nameEditor> self(this);
    popUP_manager::GetInstance()->show_name_small_popUp(confirm, Layout::onlyYesNo, [self](eng::Object*) {
        if (popUP_nameEditor* editor = self.get()) editor->setName();
    });
}

bool popUP_nameEditor::checkName() {
    // Joined in display order, so a forbidden word across the join is found too: family name "ab"
    // and given name "cd" contain "bc".
    const std::string full = lastName_text + firstName_text;
    bool accepted = true;
    for (const std::string& entry : ng_str) {
        const std::string_view word = trimmed(entry);
        if (word.empty()) continue;
        if (full.find(word) != std::string::npos) {
            warn(kForbiddenText);
            accepted = false;
            break;
        }
    }
    // Runs even after a forbidden word was found, as does the character check below; a later
    // warning replaces the text of an earlier one. With both parts empty, only the given name is
    // asked for.
    if (firstName_text.empty()) {
        warn(kNoGivenNameText);
        accepted = false;
    } else if (lastName_text.empty()) {
        warn(kNoFamilyNameText);
        accepted = false;
    }
    // U+4E2D passes, while U+1F600 lies above 0xFFFF and is refused.
    for (char32_t cp : eng::utf8::decode(full)) {
        if (cp > 0xFFFF) {
            warn(kSpecialCharacterText);
            accepted = false;
            break;
        }
    }
    return accepted;
}

void popUP_nameEditor::setName() {
    loading_manager::GetInstance()->startLoading(false, 0);
    const eng::Handle<popUP_nameEditor> self(this);
    // If the editor is gone, nothing else would end the loading begun above, so the callback does
    // it itself.
    auto answer = [self](std::optional<std::string> err) {
        if (popUP_nameEditor* editor = self.get()) {
            editor->checkSetName(std::move(err));
        } else {
            eng::log::warn("name entry: the answer came after the dialog was gone");
            endLoading();
        }
    };
    if (cachedProgress() != 0) {
        isTurtorial = false;
        ServerAPIManager::GetInstance()->ChangeUserName(firstName_text, lastName_text, std::move(answer));
    } else {
        // Set before the request goes out, because Done_setName reads it when the answer arrives.
        isTurtorial = true;
        ServerAPIManager::GetInstance()->TutorialComplete(0, firstName_text, lastName_text, std::move(answer));
    }
}

// An empty err means success. Progress 1 after a wrong-step error also counts as success; any
// other progress sends the player to the title scene.
void popUP_nameEditor::checkSetName(std::optional<std::string> err) {
    if (!err) {
        Done_setName();
        return;
    }
    if (*err == kWrongTutorialId) {
        // The server had already recorded the first naming; its answer updated the progress.
        if (cachedProgress() == 1) {
            Done_setName();
            return;
        }
        endLoading();
        // Refused only while the kept maintenance notice is up, whose OK goes
        // to the title scene as this one's does.
        (void)popUP_manager::GetInstance()->show_small_popUp_super(
            kWrongStepText, Layout::onlyOK,
            [](eng::Object*) {
                loading_manager::GetInstance()->startLoading(false, 0);
                SceneChange::LoadScene("Title", false);
            },
            false);
        return;
    }
    endLoading();
    // Any other refusal leaves the name unmade: the player sees why and may try again.
    warn(*err == kIllegalUserName ? std::string(kForbiddenText) : *err);
}

void popUP_nameEditor::Done_setName() {
    // Only a first naming is recorded as the creation event; a rename goes straight to closing.
    if (isTurtorial) {
        const auto& info = ServerResCache::ClientInfo();
        const std::map<std::string, std::string> params{{"server", info ? info->server_id : std::string()}};
        if (const auto& log = DialogHooks::of(engine()).logPublisherEvent)
            log(kCreateEvent, params);
        else
            eng::log::warn("name entry: no publisher SDK to record ", kCreateEvent);
    }
    endLoading();
    if (popUP_setting* setting = popUP_Setting.get()) setting->pressBtn(popUP_setting::kPressDone);
}
