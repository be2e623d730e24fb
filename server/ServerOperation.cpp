/*
 * Turns the text of a server answer into an outcome and a list of cache writes, without touching
 * the cache while reading. ReadAnswer checks errorCode, then lets the blocks of the operation's
 * definition decode their members. Each block function below builds such a block: its stage step
 * validates and decodes, and returns a closure that holds the decoded value. The cache changes
 * only when those closures are run, in block order. One bad member makes the whole answer
 * unreadable and empties the list, so an answer is never half stored.
 */
#include "server/ServerOperation.h"

#include <algorithm>
#include <limits>

namespace server_op {
namespace {

// Stops at the first block that fails and puts its key before the reason, as in "result: missing".
// Writes staged by earlier blocks stay in the vector then, so the caller has to drop them.
// Required asks only that the key is present; a JSON null passes this check and is left to the
// block.
Staged stageAll(const std::vector<Block>& blocks, const nlohmann::json& answer, std::vector<Write>& writes) {
    for (const Block& block : blocks) {
        const auto it = answer.find(block.key);
        const nlohmann::json* member = it == answer.end() ? nullptr : &*it;
        if (!member && block.need == Need::Required) return Staged::fail(block.key + ": missing");
        // An absent optional member still reaches the block, as a null pointer, while a JSON null
        // arrives as a pointer to a null value. Some blocks treat the two differently.
        Staged s = block.stage(member);
        if (!s.ok) return Staged::fail(block.key + ": " + s.error);
        // A block may succeed with nothing to store, so an empty write is not an error.
        if (s.write) writes.push_back(std::move(*s.write));
    }
    return Staged::none();
}

bool passesResultOn(Group group) {
    return group == Group::Refusable || group == Group::LoginBonus || group == Group::Draw;
}

// Builds a block that puts one record into a container that may already be in the cache. An absent
// or null member leaves the cache as it is.
template <class Container, class Record>
Block mergeRecord(std::string key, Need need, RecordSlot<Container> slot, void (Container::*set)(const std::optional<Record>&)) {
    return {std::move(key), need, [slot, set](const nlohmann::json* m) -> Staged {
                if (!m || m->is_null()) return Staged::none();
                Record record;
                if (Staged s = detail::decodeRecord(*m, Kind::RecordText, record); !s.ok) return s;
                // The slot is looked up when the write runs, not when it is staged. If an earlier
                // block of the same answer installs a new container, the record therefore lands in
                // that one.
                return Staged::of([slot, set, record = std::move(record)] {
                    if (!slot()) slot() = std::make_shared<Container>();
                    (slot().get()->*set)(record);
                });
            }};
}

}  // namespace

// The sign of errorCode decides the outcome: 0 is a success, a positive code such as 3 is trouble,
// and a negative one such as -5 is a refusal.
AnswerReading ReadAnswer(const OperationSpec& spec, std::string_view innerText) {
    AnswerReading a;
    // Moves the reading out, so each use must return at once. Clearing the writes drops what
    // blocks before the failing one had staged.
    auto unreadable = [&](std::string why) {
        a.outcome = AnswerReading::Outcome::Unreadable;
        a.writes.clear();
        a.why = std::move(why);
        return std::move(a);
    };

    // The final false makes the parser return a discarded value on bad text instead of throwing.
    const nlohmann::json answer = nlohmann::json::parse(innerText.begin(), innerText.end(), nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) return unreadable("the answer is not a JSON object");
    const auto code = answer.find("errorCode");
    if (code == answer.end() || !code->is_number_integer()) return unreadable("errorCode: missing or not an integer");
    // The range is checked in the number's own signedness before narrowing. Without this,
    // 4294967296 would be cut to 0 and pass for a success, and 18446744073709551615 would turn
    // into -1 and pass for a refusal.
    const bool fits = code->is_number_unsigned()
                          ? code->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                          : std::in_range<int32_t>(code->get<int64_t>());
    if (!fits) return unreadable("errorCode: out of range");
    a.errorCode = int32_t(code->get<int64_t>());
    // A result that is not a string leaves the text unset and is no error here, since for some
    // operations it is an object that a block decodes.
    if (const auto r = answer.find("result"); r != answer.end() && r->is_string()) a.result = r->get<std::string>();

    if (a.errorCode == 0) {
        if (Staged s = stageAll(spec.blocks, answer, a.writes); !s.ok) return unreadable(s.error);
        a.outcome = AnswerReading::Outcome::Success;
        return a;
    }
    // Trouble returns before any block is read, so it carries no writes.
    if (a.errorCode > 0) {
        a.outcome = AnswerReading::Outcome::Trouble;
        return a;
    }
    // A refusal must say what was refused, or the caller would take it for a success.
    if (passesResultOn(spec.group) && !a.result) return unreadable("result: a refusal without its text");
    // Without a marker each refusal refreshes the cache; with one, only a refusal whose result
    // equals it does. A refusal without a result never matches a marker.
    if (!spec.refreshBlocks.empty() && (!spec.refreshMarker || a.result == spec.refreshMarker)) {
        if (Staged s = stageAll(spec.refreshBlocks, answer, a.writes); !s.ok) return unreadable(s.error);
    }
    a.outcome = AnswerReading::Outcome::Refusal;
    return a;
}

// Replaces the whole item container. An absent member keeps the old one, while a null installs a
// fresh container whose list was never set.
Block newItemContainer(std::string key, Need need) {
    return {std::move(key), need, [](const nlohmann::json* m) -> Staged {
                if (!m) return Staged::none();
                ResGetItemData container;
                if (!m->is_null()) {
                    std::vector<ItemData> list;
                    if (Staged s = detail::decodeList(*m, list); !s.ok) return s;
                    container.itemData = std::move(list);
                }
                return Staged::of([container = std::move(container)] {
                    ServerResCache::ItemData() = std::make_shared<ResGetItemData>(container);
                });
            }};
}

// Follows the same rule for series: absent keeps, null installs a default container, and a list
// replaces everything. A decoding error drops the local container before any write exists.
Block newSeriesContainer(std::string key, Need need) {
    return {std::move(key), need, [](const nlohmann::json* m) -> Staged {
                if (!m) return Staged::none();
                ResSeriesRecords container;
                if (!m->is_null()) {
                    if (Staged s = detail::decodeList(*m, container.seriesRecords); !s.ok) return s;
                }
                return Staged::of([container = std::move(container)] {
                    ServerResCache::StorySeriesRecords() = std::make_shared<ResSeriesRecords>(container);
                });
            }};
}

Block newEpisodeContainer(std::string key, Need need) {
    return {std::move(key), need, [](const nlohmann::json* m) -> Staged {
                if (!m) return Staged::none();
                ResEpisodeRecords container;
                if (!m->is_null()) {
                    if (Staged s = detail::decodeList(*m, container.episodeRecords); !s.ok) return s;
                }
                return Staged::of([container = std::move(container)] {
                    ServerResCache::StoryEpisodeRecords() = std::make_shared<ResEpisodeRecords>(container);
                });
            }};
}

// Unlike newSeriesContainer, this changes the container already in the cache and creates one only
// when the slot is empty.
Block mergeSeriesRecord(std::string key, Need need) {
    return mergeRecord<ResSeriesRecords, SeriesRecord>(std::move(key), need, &ServerResCache::StorySeriesRecords,
                                                       &ResSeriesRecords::SetSeriesRecord);
}

Block mergeEpisodeRecord(std::string key, Need need) {
    return mergeRecord<ResEpisodeRecords, EpisodeRecord>(std::move(key), need, &ServerResCache::StoryEpisodeRecords,
                                                         &ResEpisodeRecords::SetEpisodeRecord);
}

// Passes on only the listed items, one by one in list order. A null does nothing here, whereas
// newItemContainer would replace the container.
Block itemCounts(std::string key, Need need) {
    return {std::move(key), need, [](const nlohmann::json* m) -> Staged {
                if (!m || m->is_null()) return Staged::none();
                std::vector<ItemData> list;
                if (Staged s = detail::decodeList(*m, list); !s.ok) return s;
                return Staged::of([list = std::move(list)] {
                    auto& container = ServerResCache::ItemData();
                    if (!container) container = std::make_shared<ResGetItemData>();
                    for (const ItemData& item : list) container->SetItemCount(item.itemID, item.count);
                });
            }};
}

// Absent or null means that write is not called, but a 0 is written. A number sent as 2.0 is
// refused because it parses as a float, and 2147483648 is refused as out of range.
Block intField(std::string key, Need need, std::function<void(int)> write) {
    return {std::move(key), need, [write = std::move(write)](const nlohmann::json* m) -> Staged {
                if (!m || m->is_null()) return Staged::none();
                if (!m->is_number_integer()) return Staged::fail("expected integer");
                const bool fits = m->is_number_unsigned()
                                      ? m->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                      : std::in_range<int32_t>(m->get<int64_t>());
                if (!fits) return Staged::fail("integer out of range");
                const int value = int(m->get<int64_t>());
                return Staged::of([write, value] { write(value); });
            }};
}

// The search runs at write time, so a text added by an earlier write of the same answer is found
// too. The comparison is exact, including case.
Block appendTextWhenAbsent(std::string key, Need need, ListSlot<std::string> slot) {
    return {std::move(key), need, [slot](const nlohmann::json* m) -> Staged {
                if (!m || m->is_null()) return Staged::none();
                if (!m->is_string()) return Staged::fail("expected string");
                return Staged::of([slot, text = m->get<std::string>()] {
                    auto& list = slot();
                    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
                });
            }};
}

// Stricter than the other blocks: a null is a failure here, because only an object is accepted.
Block clientInfoResult() {
    return {"result", Need::Required, [](const nlohmann::json* m) -> Staged {
                if (!m || !m->is_object()) return Staged::fail("expected the client information object");
                ResGetClientInfo info;
                if (const auto r = eng::json::decode(*m, info); !r) return Staged::fail(r.error());
                // The closure is mutable because taking the offset changes its own copy of info,
                // which is then copied into the cache.
                return Staged::of([info = std::move(info)]() mutable {
                    // The offset is taken in the step in which the answer is used.
                    info.TakeServerTimeOffset();
                    ServerResCache::ClientInfo() = std::make_shared<ResGetClientInfo>(info);
                });
            }};
}

}  // namespace server_op
