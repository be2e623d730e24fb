#pragma once

// The generic shape of one game-server operation, so that each operation is a
// row of data: its posted name, its callback group, and the blocks of its
// answer with how each is read and written into the server cache.
//
// An answer is read in two steps. ReadAnswer() decodes every block and only
// stages its write; nothing touches the cache until the whole answer has been
// read, so an answer that fails anywhere leaves the cache exactly as it was.
// The caller then runs the staged writes, in block order, and calls back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/util/Json.h"
#include "server/ServerResCache.h"

namespace server_op {

// The callback form and the outcome by errorCode (0, below 0, above 0).
enum class Group {
    Plain,       // callback(); any failure raises the dialog
    CheckPoint,  // callback() on success and on a refusal
    Refusable,   // callback(null) on success, callback(result) on a refusal
    LoginBonus,  // callback(result) on success and on a refusal
    Login,       // callback(result) on success; a refusal raises the dialog
    Draw,        // callback(result, null) on success, callback(null, result) on a refusal
    Silent,      // callback() on success; every failure just ends
};

enum class Need { Required, Optional };

// A cache write decoded and waiting to run.
using Write = std::function<void()>;

struct [[nodiscard]] Staged {
    bool ok = true;
    std::optional<Write> write;  // nothing to write when empty
    std::string error;           // why the block is not valid; never holds its content

    static Staged none() { return {}; }
    static Staged of(Write w) { return {true, std::move(w), {}}; }
    static Staged fail(std::string why) { return {false, std::nullopt, std::move(why)}; }
};

// One named block of the inner answer. stage() gets the member, or nullptr
// when the answer lacks it (a required block is then refused before stage()).
struct Block {
    std::string key;
    Need need = Need::Required;
    std::function<Staged(const nlohmann::json* member)> stage;
};

struct OperationSpec {
    std::string name;    // the method name, for the log
    std::string posted;  // the name appended to the gateway address
    Group group = Group::Plain;
    std::vector<Block> blocks;  // read on errorCode 0, in this order
    // Written on a refusal: when refreshMarker is set, only on a refusal with that result.
    std::vector<Block> refreshBlocks;
    std::optional<std::string> refreshMarker;
    // "SetFlag" and "WatchPevoAD" end a refusal without the error log line.
    bool logRefusal = true;
};

struct [[nodiscard]] AnswerReading {
    enum class Outcome {
        Success,     // errorCode 0; writes hold every block
        Refusal,     // errorCode below 0; writes hold the refusal refresh, if any
        Trouble,     // errorCode above 0
        Unreadable,  // no object, no errorCode, a block missing or of the wrong type
    };
    Outcome outcome = Outcome::Unreadable;
    int32_t errorCode = 0;
    std::optional<std::string> result;  // "result" when it is a text
    std::vector<Write> writes;
    std::string why;  // for Unreadable
};

// Reads an inner answer without touching the cache.
[[nodiscard]] AnswerReading ReadAnswer(const OperationSpec& spec, std::string_view innerText);

// ---------------------------------------------------------------------------
// Blocks by kind and write mode. A slot is given as its cache accessor.

enum class Kind {
    RecordText,  // a JSON string holding the record's JSON text, decoded twice
    Object,      // a JSON object
};

template <class T>
using RecordSlot = std::shared_ptr<T>& (*)();
template <class E>
using ListSlot = std::vector<E>& (*)();

namespace detail {

template <class T>
Staged decodeRecord(const nlohmann::json& member, Kind kind, T& out) {
    if (kind == Kind::RecordText) {
        if (!member.is_string()) return Staged::fail("expected a string holding a record");
        const auto r = eng::json::decodeText(member.get_ref<const std::string&>(), out);
        if (!r) return Staged::fail("inner record: " + r.error());
        return Staged::none();
    }
    const auto r = eng::json::decode(member, out);
    if (!r) return Staged::fail(r.error());
    return Staged::none();
}

template <class E>
Staged decodeList(const nlohmann::json& member, std::vector<E>& out) {
    const auto r = eng::json::decodeList(member, out);
    if (!r) return Staged::fail(r.error());
    return Staged::none();
}

}  // namespace detail

// The slot takes the decoded record. A required block that is null is not valid.
template <class T>
Block replace(std::string key, Kind kind, Need need, RecordSlot<T> slot) {
    return {std::move(key), need, [kind, need, slot](const nlohmann::json* m) -> Staged {
                if (!m) return Staged::none();
                if (m->is_null()) return need == Need::Required ? Staged::fail("null") : Staged::none();
                T record;
                if (Staged s = detail::decodeRecord(*m, kind, record); !s.ok) return s;
                return Staged::of([slot, record = std::move(record)] { slot() = std::make_shared<T>(record); });
            }};
}

// As replace, but an answer without the block (or with null) clears the slot.
template <class T>
Block replaceOrClear(std::string key, Kind kind, RecordSlot<T> slot) {
    return {std::move(key), Need::Optional, [kind, slot](const nlohmann::json* m) -> Staged {
                if (!m || m->is_null()) return Staged::of([slot] { slot().reset(); });
                T record;
                if (Staged s = detail::decodeRecord(*m, kind, record); !s.ok) return s;
                return Staged::of([slot, record = std::move(record)] { slot() = std::make_shared<T>(record); });
            }};
}

// As replace, but null leaves the slot as it was.
template <class T>
Block replaceWhenDecoded(std::string key, Kind kind, Need need, RecordSlot<T> slot) {
    return {std::move(key), need, [kind, slot](const nlohmann::json* m) -> Staged {
                if (!m || m->is_null()) return Staged::none();
                T record;
                if (Staged s = detail::decodeRecord(*m, kind, record); !s.ok) return s;
                return Staged::of([slot, record = std::move(record)] { slot() = std::make_shared<T>(record); });
            }};
}

// The list slot takes the decoded list; null gives an empty list.
template <class E>
Block replaceList(std::string key, Need need, ListSlot<E> slot) {
    return {std::move(key), need, [slot](const nlohmann::json* m) -> Staged {
                if (!m) return Staged::none();
                std::vector<E> list;
                if (!m->is_null()) {
                    if (Staged s = detail::decodeList(*m, list); !s.ok) return s;
                }
                return Staged::of([slot, list = std::move(list)] { slot() = list; });
            }};
}

// The list slot takes the decoded list; null keeps the list it had.
template <class E>
Block replaceListWhenDecoded(std::string key, Need need, ListSlot<E> slot) {
    return {std::move(key), need, [slot](const nlohmann::json* m) -> Staged {
                if (!m || m->is_null()) return Staged::none();
                std::vector<E> list;
                if (Staged s = detail::decodeList(*m, list); !s.ok) return s;
                return Staged::of([slot, list = std::move(list)] { slot() = list; });
            }};
}

// The slot takes a new container holding the decoded list. The item container
// keeps its list absent when null arrives; the story containers keep it empty.
Block newItemContainer(std::string key, Need need);
Block newSeriesContainer(std::string key, Need need);
Block newEpisodeContainer(std::string key, Need need);

// The decoded record replaces the cached one with the same ids, or is
// appended; a container is made first when none is cached.
Block mergeSeriesRecord(std::string key, Need need);
Block mergeEpisodeRecord(std::string key, Need need);

// Each entry of the list sets the cached count of its item, or is appended.
Block itemCounts(std::string key, Need need);

// An integer written into one field of a cached record; nothing when that
// record is not cached.
Block intField(std::string key, Need need, std::function<void(int)> write);

// A text appended to a list slot unless the list already holds it.
Block appendTextWhenAbsent(std::string key, Need need, ListSlot<std::string> slot);

// "GetClientInfo": the "result" object is the client information.
Block clientInfoResult();

}  // namespace server_op
