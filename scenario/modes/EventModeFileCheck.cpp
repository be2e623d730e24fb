/*
 * Checks chat and timeline records and returns the first problem found as text, or an empty string
 * when there is none. WhyUnusable tests numbering and links and reads the event lists through
 * ReadEvents; WhyUnplayable then asks whether a played mode could finish. Run them in that order:
 * the counts used by WhyUnplayable are 0 for an unreadable list, so a broken list would look like
 * an empty one.
 */
#include "scenario/modes/EventModeFileCheck.h"

#include <algorithm>

#include "scenario/modes/ModeEventText.h"

namespace {

// Builds one step of the path before a reason, counting from 0. Steps chain: post 2 and comment 0
// give "post 2: comment 0: ".
std::string at(const char* what, size_t index) { return std::string(what) + " " + std::to_string(index) + ": "; }

std::string whyBadList(const nlohmann::json& events) {
    const auto read = mode_event::ReadEvents(events);
    return read ? std::string() : read.error();
}

bool shownOnAPage(const DataModeFindFriend& data, int postID) {
    return std::any_of(data.charaList.begin(), data.charaList.end(), [postID](const DataFindFriendChara& c) {
        return std::find(c.pagePostsID.begin(), c.pagePostsID.end(), postID) != c.pagePostsID.end();
    });
}

}  // namespace

std::string WhyUnusable(const DataModeTalkTime& data) {
    for (size_t i = 0; i < data.charaList.size(); ++i) {
        const DataTalkTimeChara& chara = data.charaList[i];
        // The index counts from 0 and sortNum from 1, so the partner at index 2 must carry 3. This
        // also rules out gaps and duplicates.
        if (chara.sortNum != int(i) + 1)
            return at("partner", i) + "\"sortNum\" is " + std::to_string(chara.sortNum) + ", not its place " +
                   std::to_string(i + 1);
        // The empty test must come first, because back() on an empty vector is undefined.
        if (chara.actionFlag && (chara.messagesRaw.empty() || chara.messagesRaw.back().readFlag))
            return at("partner", i) + "a scripted partner's last message must be unread";
        for (size_t m = 0; m < chara.messagesRaw.size(); ++m)
            if (std::string why = whyBadList(chara.messagesRaw[m].eventSetRaw); !why.empty())
                return at("partner", i) + at("message", m) + why;
    }
    return {};
}

std::string WhyUnusable(const DataModeFindFriend& data) {
    const auto& charas = data.charaList;
    auto named = [&charas](int id) {
        return std::any_of(charas.begin(), charas.end(), [id](const DataFindFriendChara& c) { return c.charaID == id; });
    };
    // Also refuses an empty charaList, since any_of over nothing is false.
    if (!named(1)) return "no character of \"charaID\" 1 owns the home feed";
    for (size_t i = 0; i < data.postList.size(); ++i) {
        const DataFindFriendPost& post = data.postList[i];
        // A post left at the default 0 fails here unless some character has charaID 0. Comments
        // are not held to this, as their 0 means not tappable.
        if (!named(post.linkID))
            return at("post", i) + "\"linkID\" " + std::to_string(post.linkID) + " names no character";
        if (std::string why = whyBadList(post.eventRaw); !why.empty()) return at("post", i) + why;
        for (size_t c = 0; c < post.comments.size(); ++c)
            if (std::string why = whyBadList(post.comments[c].eventRaw); !why.empty())
                return at("post", i) + at("comment", c) + why;
    }
    for (size_t i = 0; i < charas.size(); ++i) {
        for (size_t p = 0; p < charas[i].profile.size(); ++p) {
            const DataFindFriendProfile& entry = charas[i].profile[p];
            if (entry.category.size() < 3)
                return at("character", i) + at("profile entry", p) + "\"category\" holds " +
                       std::to_string(entry.category.size()) + " texts, not 3";
            if (std::string why = whyBadList(entry.eventRaw); !why.empty())
                return at("character", i) + at("profile entry", p) + why;
        }
    }
    return {};
}

std::string WhyUnplayable(const DataModeTalkTime& data) {
    const bool scripted = std::any_of(data.charaList.begin(), data.charaList.end(),
                                      [](const DataTalkTimeChara& c) { return c.actionFlag; });
    return scripted ? std::string() : "no partner has a script to play";
}

std::string WhyUnplayable(const DataModeFindFriend& data) {
    size_t startable = 0;
    // A list that holds evidence but can never start would keep the mode from ending.
    auto list = [&startable](const nlohmann::json& events, bool canStart) {
        // Lists with nothing to play, such as null or logged-only ones, neither fail nor count as
        // startable. A list that cannot start is tolerated when it holds just notes or monologues.
        if (mode_event::PlayedCount(events) == 0) return true;
        if (canStart) ++startable;
        return canStart || mode_event::EvidenceCount(events) == 0;
    };
    for (size_t i = 0; i < data.postList.size(); ++i) {
        const DataFindFriendPost& post = data.postList[i];
        const bool shown = shownOnAPage(data, post.postID);
        // Only type 1 waits for the photo; other types start without one.
        const bool photoOpens = post.triggerType != 1 || !post.thumPhoto.empty();
        if (!list(post.eventRaw, shown && photoOpens))
            return at("post", i) + "holds evidence in a list that can never start" +
                   (shown ? " (it starts with a photo the post does not have)" : " (no page shows the post)");
        // A comment's list depends on its post being shown, not on the post's triggerType or
        // photo.
        for (size_t c = 0; c < post.comments.size(); ++c)
            if (!list(post.comments[c].eventRaw, shown))
                return at("post", i) + at("comment", c) + "holds evidence in a list that can never start (no page shows its post)";
    }
    // The result can be ignored: with canStart true the lambda cannot return false. The call is
    // made to raise startable.
    for (const DataFindFriendChara& chara : data.charaList)
        for (const DataFindFriendProfile& entry : chara.profile) list(entry.eventRaw, true);
    if (startable == 0) return "no event list can start, so the timeline never ends";
    return {};
}
