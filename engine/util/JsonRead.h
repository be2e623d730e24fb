#pragma once

// Fast reading of JSON documents onto the same records that eng::json::decode
// fills (see Json.h), for the large files of the game: chapters, mode data,
// tables. The text is parsed in place by a SIMD parser and mapped as it is
// read, without building a tree first.
//
// The rules are decode()'s: a missing key keeps the field's default (an
// optional becomes nullopt, a Nullable Absent), a null keeps the default of a
// plain field, and a value of the wrong type or out of range fails the whole
// read with the target left as it was. What read() adds is the kind of
// failure: text that is not JSON (or nested deeper than the limit) is told
// apart from JSON that is not the record, and a document that is JSON null
// is told apart from both.

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/util/Json.h"

namespace eng::json {

// A JSON text held with the spare bytes past its end that the parser reads
// ahead into, so a text made for it (a deciphered file) is never copied.
class PaddedText {
public:
    static constexpr size_t kPadding = 64;

    PaddedText() { pad(); }
    // Takes the text; reallocates only when its buffer lacks the spare bytes.
    explicit PaddedText(std::string text) : m_text(std::move(text)) { pad(); }
    static PaddedText copyOf(std::string_view text) {
        std::string s;
        s.reserve(text.size() + kPadding);
        s.assign(text);
        return PaddedText(std::move(s));
    }

    std::string_view view() const { return m_text; }
    size_t size() const { return m_text.size(); }
    // The bytes the parser may read: the text and its spare bytes.
    size_t capacity() const { return m_text.capacity(); }

private:
    void pad() {
        if (m_text.capacity() < m_text.size() + kPadding) m_text.reserve(m_text.size() + kPadding);
    }
    std::string m_text;
};

// What a read that kept to the rules found.
enum class Found : uint8_t {
    Record,  // the record (or list) was read
    Null,    // the document is JSON null: nothing read, the target untouched
};

// Why a read failed.
enum class ReadError : uint8_t {
    None,
    NotJson,     // not JSON, or nested deeper than the limit
    NotARecord,  // JSON, but not the record (or list) or a value of the wrong type
};

// The message of a failure reads "items[2].count: expected integer" and never
// quotes the text.
using ReadResult = KindedResult<Found, ReadError>;

// Deeper nesting than any file of the game needs is refused as not JSON,
// since copying or comparing what was read would recurse that deep.
inline constexpr int kDefaultMaxDepth = 64;

namespace detail {

// One value of the document being read; only JsonRead.cpp sees inside.
class ReadCursor;

// The state of a read. Where a failure is is noted on the way back out of
// it, so a read that does not fail spends nothing on its path.
class ReadContext {
public:
    int depth = 0;
    int maxDepth = kDefaultMaxDepth;
    bool syntax = false;  // the failure is in the text itself, not in its shape

    bool failed() const { return m_failed; }
    void fail(std::string_view what) {
        m_failed = true;
        m_what = what;
    }
    void failSyntax(std::string_view what) {
        syntax = true;
        fail(what);
    }
    // Called by each level a failure passes through, innermost first.
    void at(std::string_view key) { m_where.push_back({key, 0, false}); }
    void at(size_t index) { m_where.push_back({{}, index, true}); }
    // "items[2].count: expected integer", as decode() says it.
    std::string message() const;

private:
    struct Segment {
        std::string_view key;
        size_t index;
        bool isIndex;
    };
    bool m_failed = false;
    std::string m_what;
    std::vector<Segment> m_where;
};

// What a primitive found: the value it was asked for (read), a null in its
// place (read, and nothing else done), or neither (the read failed).
enum class Got : uint8_t { Value, Null, Failed };

// The parser's primitives, each reading one value whole.
Got readBool(ReadCursor& c, bool& out, ReadContext& ctx);
// A JSON integer; `isUnsigned` when it only fits an unsigned 64-bit value.
Got readInteger(ReadCursor& c, int64_t& s, uint64_t& u, bool& isUnsigned, ReadContext& ctx);
Got readNumber(ReadCursor& c, double& out, ReadContext& ctx);
Got readString(ReadCursor& c, std::string_view& out, std::string_view expected, ReadContext& ctx);
// Any value as nlohmann's parser would give it, null included.
Got readRaw(ReadCursor& c, nlohmann::json& out, ReadContext& ctx);
// An array: `begin` once it is one (with the count of its elements when
// `counted`, which costs a pass over it), then `element` for each element.
using BeginFn = void (*)(void* target, size_t count);
using ElementFn = void (*)(void* target, ReadCursor& c, ReadContext& ctx);
enum class Count : uint8_t { No, Yes };
Got readArray(ReadCursor& c, void* target, BeginFn begin, Count counted, ElementFn element, ReadContext& ctx);
// An object of any keys (a map): `begin` once it is one, then `field` for each key.
using FieldFn = void (*)(void* target, std::string_view key, ReadCursor& c, ReadContext& ctx);
Got readObject(ReadCursor& c, void* target, BeginFn begin, FieldFn field, ReadContext& ctx);

class RecordShape;
// An object onto a record of that shape: `begin` (when given) once it is
// one, then each key the record knows into its field; other keys are read
// and dropped.
Got readRecordObject(ReadCursor& c, void* record, const RecordShape& shape, BeginFn begin, ReadContext& ctx);
// The whole document: an object onto the record, or null.
ReadResult readDocument(const PaddedText& text, void* record, const RecordShape& shape, int maxDepth);
// The whole document: an array onto the list (`begin` once, then `element`
// for each element, as readArray), or null.
ReadResult readListDocument(const PaddedText& text, void* list, BeginFn begin, Count counted, ElementFn element,
                            int maxDepth);
ReadResult readTree(const PaddedText& text, nlohmann::json& out, int maxDepth);

// Finds a key among a record's keys: a hash of its length and three of its
// characters, then one comparison.
class KeyIndex {
public:
    explicit KeyIndex(const std::vector<std::string_view>& keys);
    size_t size() const { return m_keys.size(); }
    std::string_view key(int i) const { return m_keys[size_t(i)]; }
    // The key's position in the list, -1 when it is not there.
    int find(std::string_view key) const {
        for (size_t at = hash(key) & m_mask;; at = (at + 1) & m_mask) {
            const int16_t i = m_slots[at];
            if (i < 0) return -1;
            if (same(m_keys[size_t(i)], key)) return i;
        }
    }

    static bool same(std::string_view a, std::string_view b) {
        const size_t n = a.size();
        if (n != b.size()) return false;
        const char* p = a.data();
        const char* q = b.data();
        if (n >= 8) {
            for (size_t i = 0; i + 8 < n; i += 8)
                if (load<uint64_t>(p + i) != load<uint64_t>(q + i)) return false;
            return load<uint64_t>(p + n - 8) == load<uint64_t>(q + n - 8);
        }
        if (n >= 4) return load<uint32_t>(p) == load<uint32_t>(q) && load<uint32_t>(p + n - 4) == load<uint32_t>(q + n - 4);
        for (size_t i = 0; i < n; ++i)
            if (p[i] != q[i]) return false;
        return true;
    }

private:
    template <class W>
    static W load(const char* p) {
        W w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static uint32_t hash(std::string_view key) {
        if (key.empty()) return 0;
        const auto c = [&](size_t i) { return uint32_t(uint8_t(key[i])); };
        return (uint32_t(key.size()) ^ c(0) << 8 ^ c(key.size() / 2) << 16 ^ c(key.size() - 1) << 24) * 2654435761u >> 7;
    }
    std::vector<std::string_view> m_keys;
    std::vector<int16_t> m_slots;  // open addressing over the key hashes; -1 free
    size_t m_mask = 0;
};

template <class T>
Got readValue(ReadCursor& c, T& out, ReadContext& ctx);

// The fields whose kind the parser reads itself, without a call back into
// the typed code: the common kinds of the large files.
enum class Leaf : uint8_t { None, String, OptionalString, Int, Bool };

template <class F>
constexpr Leaf leafOf() {
    if constexpr (std::is_same_v<F, std::string>) return Leaf::String;
    if constexpr (std::is_same_v<F, std::optional<std::string>>) return Leaf::OptionalString;
    if constexpr (std::is_same_v<F, int>) return Leaf::Int;
    if constexpr (std::is_same_v<F, bool>) return Leaf::Bool;
    return Leaf::None;
}

struct FieldEntry {
    std::string_view key;
    size_t offset;
    Leaf leaf;
    Got (*read)(ReadCursor& c, void* field, ReadContext& ctx);
    void (*reset)(void* field);  // optional and Nullable fields: back to absent
};

// A record type's fields by key: where each lives in the record and how it
// is read, found once per type.
class RecordShape {
public:
    RecordShape(const std::vector<std::string_view>& keys, std::vector<FieldEntry> entries)
        : m_entries(std::move(entries)), m_index(keys), m_successor(m_entries.size() + 1) {
        for (auto& g : m_successor) g.store(-1, std::memory_order_relaxed);
    }

    // The files of a kind write their keys in much the same order, so the
    // key that followed a field last time is tried first; a wrong guess
    // costs one comparison. guesses()[f + 1] is the guess after field f,
    // guesses()[0] the guess for the first key.
    std::atomic<int16_t>* guesses() const { return m_successor.data(); }
    const FieldEntry* entries() const { return m_entries.data(); }
    // The field of `key`, -1 for none.
    int find(std::string_view key) const { return m_index.find(key); }
    // The optional and Nullable fields back to absent, as a record read over
    // a set one must leave what the text does not give.
    void resetOptionals(void* record) const {
        for (const FieldEntry& e : m_entries)
            if (e.reset) e.reset(static_cast<char*>(record) + e.offset);
    }

private:
    std::vector<FieldEntry> m_entries;
    KeyIndex m_index;
    // A guess per field (and one for the start of an object), shared by the
    // threads that read; a guess another thread overwrote is still only a guess.
    mutable std::vector<std::atomic<int16_t>> m_successor;
};

template <class T>
class ShapeOf {
public:
    static const RecordShape& get() {
        static const RecordShape shape = make();
        return shape;
    }

private:
    struct Collector {
        const T* base;
        std::vector<std::string_view> keys;
        std::vector<FieldEntry> entries;

        template <class F>
        void operator()(std::string_view key, F& field) {
            const auto* at = reinterpret_cast<const char*>(&field);
            const auto* start = reinterpret_cast<const char*>(base);
            // Fields are members of the record, so they lie within it.
            assert(at >= start && at + sizeof(F) <= start + sizeof(T));
            // Keys are compared as written in the text, so they hold nothing that would be escaped there.
            assert(key.find_first_of("\"\\") == std::string_view::npos);
            FieldEntry e{key, size_t(at - start), leafOf<F>(), &readField<F>, nullptr};
            if constexpr (IsOptional<F>::value || IsNullable<F>::value)
                e.reset = [](void* f) { static_cast<F*>(f)->reset(); };
            keys.push_back(key);
            entries.push_back(e);
        }
    };

    template <class F>
    static Got readField(ReadCursor& c, void* field, ReadContext& ctx) {
        return readValue(c, *static_cast<F*>(field), ctx);
    }

    static RecordShape make() {
        T probe{};
        Collector c{&probe, {}, {}};
        probe.fields(c);
        return RecordShape(c.keys, std::move(c.entries));
    }
};

// A record just made (a list element, an optional's value) has its optional
// fields absent already; one read over a set record resets them first.
enum class Fresh : uint8_t { No, Yes };

template <class T>
Got readRecord(ReadCursor& c, T& out, Fresh fresh, ReadContext& ctx) {
    BeginFn begin = nullptr;
    if (fresh == Fresh::No) begin = [](void* record, size_t) { ShapeOf<T>::get().resetOptionals(record); };
    return readRecordObject(c, &out, ShapeOf<T>::get(), begin, ctx);
}

// Lists of elements this large are counted before they are read (a chapter's
// blocks), so that they are not moved as the list grows; what is reserved
// ahead is capped, since the count is only of values, not yet of records.
inline constexpr size_t kCountedElementBytes = 256;
inline constexpr size_t kMaxReservedBytes = size_t(16) << 20;

template <class T>
Got readFresh(ReadCursor& c, T& out, ReadContext& ctx) {
    if constexpr (Record<T>)
        return readRecord(c, out, Fresh::Yes, ctx);
    else
        return readValue(c, out, ctx);
}

// How a list is read, as a field or as the whole document: emptied, room
// made ahead for large elements, then each element read as a new one.
template <class T>
struct ListReading {
    using E = typename T::value_type;
    static constexpr Count counted = sizeof(E) >= kCountedElementBytes ? Count::Yes : Count::No;

    static void begin(void* target, size_t n) {
        auto& list = *static_cast<T*>(target);
        list.clear();
        if constexpr (sizeof(E) >= kCountedElementBytes) list.reserve(std::min(n, kMaxReservedBytes / sizeof(E)));
    }
    static void element(void* target, ReadCursor& e, ReadContext& x) {
        auto& list = *static_cast<T*>(target);
        // A null element is a default one, as decode() makes it.
        if (readFresh(e, list.emplace_back(), x) == Got::Failed) x.at(list.size() - 1);
    }
};

template <class T>
Got readPlain(ReadCursor& c, T& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        return readBool(c, out, ctx);
    } else if constexpr (kIsInteger<T>) {
        int64_t s = 0;
        uint64_t u = 0;
        bool isUnsigned = false;
        const Got got = readInteger(c, s, u, isUnsigned, ctx);
        if (got != Got::Value) return got;
        if (isUnsigned ? !std::in_range<T>(u) : !std::in_range<T>(s)) {
            ctx.fail("integer out of range");
            return Got::Failed;
        }
        out = isUnsigned ? T(u) : T(s);
        return got;
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = 0;
        const Got got = readNumber(c, v, ctx);
        if (got != Got::Value) return got;
        if constexpr (sizeof(T) < sizeof(double)) {
            // Narrowing a finite double beyond the float range is undefined behaviour.
            if (v > double(std::numeric_limits<T>::max()) || v < -double(std::numeric_limits<T>::max())) {
                ctx.fail("number out of range");
                return Got::Failed;
            }
        }
        out = T(v);
        return got;
    } else if constexpr (std::is_same_v<T, std::string>) {
        std::string_view v;
        const Got got = readString(c, v, "expected string", ctx);
        if (got == Got::Value) out.assign(v);
        return got;
    } else if constexpr (std::is_same_v<T, LocalTime>) {
        std::string_view v;
        const Got got = readString(c, v, "expected date-time text", ctx);
        if (got != Got::Value) return got;
        const auto t = LocalTime::parse(v);
        if (!t) {
            ctx.fail("unreadable date-time");
            return Got::Failed;
        }
        out = *t;
        return got;
    } else if constexpr (IsVector<T>::value) {
        using L = ListReading<T>;
        return readArray(c, &out, &L::begin, L::counted, &L::element, ctx);
    } else if constexpr (IsStringMap<T>::value) {
        return readObject(
            c, &out, [](void* target, size_t) { static_cast<T*>(target)->clear(); },
            [](void* target, std::string_view key, ReadCursor& e, ReadContext& x) {
                auto& map = *static_cast<T*>(target);
                // A repeated key: the last value wins whole, as when the text is parsed first.
                auto& slot = map[std::string(key)];
                slot = typename T::mapped_type{};
                if (readFresh(e, slot, x) == Got::Failed) x.at(key);
            },
            ctx);
    } else if constexpr (Record<T>) {
        return readRecord(c, out, Fresh::No, ctx);
    } else {
        static_assert(kAlwaysFalse<T>, "eng::json cannot read this field type");
    }
}

// Reads one value into `out` by decode()'s rules; a null leaves a plain
// field as it was and makes an optional absent or a Nullable Null.
template <class T>
Got readValue(ReadCursor& c, T& out, ReadContext& ctx) {
    if constexpr (IsOptional<T>::value) {
        // A failed read is thrown away whole, so the value can be read in place.
        const Got got = readFresh(c, out.emplace(), ctx);
        if (got == Got::Null) out.reset();
        return got;
    } else if constexpr (IsNullable<T>::value) {
        out = typename T::value_type{};
        const Got got = readFresh(c, out.value(), ctx);
        if (got == Got::Null) out.setNull();
        return got;
    } else if constexpr (kIsRawJson<T>) {
        nlohmann::json j;
        const Got got = readRaw(c, j, ctx);
        if (got != Got::Failed) out = T(std::move(j));
        return got;
    } else {
        return readPlain(c, out, ctx);
    }
}

}  // namespace detail

// Reads a record from a JSON document; see the top of this file for the rules.
// Unless the record was read, `out` is left as it was.
template <Record T>
ReadResult read(const PaddedText& text, T& out, int maxDepth = kDefaultMaxDepth) {
    T work = out;
    const detail::RecordShape& shape = detail::ShapeOf<T>::get();
    shape.resetOptionals(&work);
    ReadResult result = detail::readDocument(text, &work, shape, maxDepth);
    if (result.ok() && result.value == Found::Record) out = std::move(work);
    return result;
}

// Reads a list from a JSON document that is an array (a table of records),
// each element by the rules of a list field: a null element is a default
// one, and a failure names the element ("[2].count: expected integer").
// Found::Null for a document that is JSON null; NotARecord ("expected
// array") for other JSON. Unless the list was read, `out` is left as it was.
template <class E>
ReadResult readList(const PaddedText& text, std::vector<E>& out, int maxDepth = kDefaultMaxDepth) {
    using L = detail::ListReading<std::vector<E>>;
    std::vector<E> work;
    ReadResult result = detail::readListDocument(text, &work, &L::begin, L::counted, &L::element, maxDepth);
    if (result.ok() && result.value == Found::Record) out = std::move(work);
    return result;
}

// Reads a document of any shape whole, as nlohmann's parser would give it,
// for files whose keys are data rather than a record's: Found::Record (a
// document that is null is a null tree), or NotJson with `out` left as it was.
inline ReadResult readTree(const PaddedText& text, nlohmann::json& out, int maxDepth = kDefaultMaxDepth) {
    return detail::readTree(text, out, maxDepth);
}

}  // namespace eng::json
