/*
 * Asks with a yes/no dialog whether to spend a story ticket, then sends the choice to the server
 * or backs out. Appear takes the chapter from the stored story-start data and builds the question
 * with AskText; yes leads to Spend, no to Cancel. The server's reply runs the caller's callback
 * first and then goes to the story page's interpreter, which Appear picked up beforehand. Dialog
 * and server callbacks hold the manager by handle and copy the caller's actions, so they can run
 * after Appear has returned.
 */
#include "economy/TicketManager.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "home/MyPageMode.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

TicketManager* TicketManager::instance() { return eng::singleton<TicketManager>("TicketManager"); }

TicketManager* TicketManager::existing() { return eng::existingSingleton<TicketManager>(); }

namespace {

// Accepts an id stored as a number or as text. The whole text must be digits with an optional
// minus: "1203" gives 1203, while "1203a", " 1203" and "" give no id, as does a number too large
// for int.
std::optional<int> chapterIdOf(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    int id = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return id;
}

}  // namespace

std::string TicketManager::AskText(int chapterID) {
    // Integer division takes the series from the chapter id: 1203004 / 100000 gives series 12.
    const MyPageMode::StoryTable table = MyPageMode::GetSeriesStoryData(chapterID / 100000);
    const auto episodes = table && table->is_object() ? table->find("episodes") : nlohmann::json::const_iterator();
    // The object tests are repeated before the iterator is compared, because for a missing table
    // it is default-made and belongs to no container. The inner loops keep the same order.
    if (!table || !table->is_object() || episodes == table->end() || !episodes->is_array()) return kAskText;
    for (const nlohmann::json& episode : *episodes) {
        const auto parts = episode.is_object() ? episode.find("parts") : episode.end();
        if (!episode.is_object() || parts == episode.end() || !parts->is_array()) continue;
        for (const nlohmann::json& part : *parts) {
            const auto chapters = part.is_object() ? part.find("chapters") : part.end();
            if (!part.is_object() || chapters == part.end() || !chapters->is_array()) continue;
            for (const nlohmann::json& chapter : *chapters) {
                if (!chapter.is_object() || !chapter.contains("chapter_id")) continue;
                // An unreadable id is an empty optional, which is unequal to every number, so that
                // chapter is passed over.
                if (chapterIdOf(chapter["chapter_id"]) != chapterID) continue;
                const auto caption = chapter.find("pay_ticket_caption");
                if (caption != chapter.end() && caption->is_string() && !caption->get_ref<const std::string&>().empty())
                    return caption->get<std::string>();
                // The first chapter with the id decides, so a missing, non-text or empty caption
                // ends the search here.
                return kAskText;
            }
        }
    }
    return kAskText;
}

void TicketManager::Appear(int mode, std::function<void()> okCallback, std::function<void()> cancelCallback) {
    // Without a story page the interpreter from an earlier call is kept.
    if (ADVManager* page = ADVManager::instance()) interpreter = page->interpreter;
    const auto& d = ServerResCache::StoryStartData();
    popUP_manager* dialogs = popUP_manager::GetInstance();
    if (!d || !dialogs) {
        eng::log::error("story tickets: nothing to spend a ticket on");
        Cancel(cancelCallback);
        return;
    }
    const eng::Handle<TicketManager> self(this);
    auto yes = [self, mode, okCallback, cancelCallback](eng::Object*) {
        if (TicketManager* t = self.get()) t->Spend(mode, okCallback, cancelCallback);
    };
    auto no = [self, cancelCallback](eng::Object*) {
        if (TicketManager* t = self.get()) t->Cancel(cancelCallback);
    };
    dialogs->show_small_popUp(AskText(d->chapterID), popUP_setting::buttonType::onlyYesNo, yes, no);
}

void TicketManager::Spend(int mode, std::function<void()> okCallback, std::function<void()> cancelCallback) {
    const auto& d = ServerResCache::StoryStartData();
    // Read again because the dialog may have stood open for a while since Appear checked it.
    if (!d) {
        Cancel(cancelCallback);
        return;
    }
    loading_manager::GetInstance()->startLoading(false, 0);
    const eng::Handle<TicketManager> self(this);
    auto reply = [self, okCallback, cancelCallback](std::optional<std::string> errorlog) {
        TicketManager* t = self.get();
        GameInterpreter* story = t ? t->interpreter.get() : nullptr;
        // No text and an empty text both mean success; anything else is a refusal.
        const bool spent = !errorlog || errorlog->empty();
        // The caller's own way first, so a page that closes itself does not close the chapter that follows.
        if (spent && okCallback) okCallback();
        if (!spent && cancelCallback) cancelCallback();
        // With a story page the overlay is left to the interpreter's handling of the answer; only
        // the branch without one ends it here.
        if (story) {
            story->ServerAfterEndEvent(std::move(errorlog));
        } else if (loading_manager* loading = loading_manager::instance()) {
            eng::log::error("story tickets: there is no story page to carry on");
            loading->DoneLoading();
        }
    };
    ServerAPIManager* api = ServerAPIManager::GetInstance();
    // Any mode other than kReplay starts the next chapter.
    if (mode == kReplay)
        api->StoryReplay(d->chapterID, true, reply);
    else
        api->StoryStartNext(d->seriesID, d->episodeID, true, reply);
}

void TicketManager::Cancel(const std::function<void()>& cancelCallback) {
    // A caller's cancel action replaces the way home; the two never both run.
    if (cancelCallback) {
        cancelCallback();
        return;
    }
    // Opened by the story page after a chapter: nothing else waits, so the player goes home.
    if (GameInterpreter* story = interpreter.get())
        story->ReturnMyPage();
    else if (ADVManager* page = ADVManager::existing(); page && page->interpreter)
        page->interpreter->ReturnMyPage();
}

void TicketManager::remapReferences(const eng::CloneMap& map) { map.remap(interpreter); }
