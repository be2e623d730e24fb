/*
 * Pins how JSON text becomes C++ records and how records become text again. Each record type hands
 * its keys and members to a visitor through a fields template, and that one list drives decoding,
 * encoding and the fast reader alike. The decode tests compare against literal values and error
 * texts; the fast reader's tests then take decodeText or decodeList as their reference, so a
 * change to decoding behaviour reaches both halves. The rules checked throughout are that a failed
 * decode leaves its target as it was and that errors name the key path. Tests share record types
 * and helpers but no mutable state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/util/Json.h"
#include "engine/util/JsonRead.h"
#include "engine/util/Nullable.h"

using eng::LocalTime;
using eng::json::Nullable;
using nlohmann::json;

namespace {

// This type also stands for the small list elements in JsonReadList, where a static_assert needs
// it to stay below kCountedElementBytes. Adding members can push it over that bound and stop the
// build.
struct Item {
    int itemID = 0;
    int count = 0;
    template <class V>
    void fields(V& v) {
        // The key is a separate string from the member name and is what error paths show, as in
        // "item.itemID: expected integer". Changing it means changing the JSON texts and the
        // expected errors below.
        v("itemID", itemID);
        v("count", count);
    }
    // A new member joins this comparison by itself but not fields(). Left out there, it would stay
    // at its default after a decode, and only a test that sets it to something else would notice.
    bool operator==(const Item&) const = default;
};

// Holds a list of records, so that a map of these gives the deepest paths tested, such as
// bags.red.items[1].itemID.
struct Bag {
    std::string owner;
    std::vector<Item> items;
    template <class V>
    void fields(V& v) {
        v("owner", owner);
        v("items", items);
    }
    bool operator==(const Bag&) const = default;
};

// One field of every supported kind.
struct Sample {
    bool flag = false;
    int i = 0;
    int64_t big = 0;
    float f = 0;
    double d = 0;
    std::string s;
    LocalTime t;
    std::vector<int> list;
    Item item;
    std::vector<Item> items;
    std::map<std::string, int> counts;
    std::map<std::string, Bag> bags;
    // The two kinds differ on null: opt is empty both for a missing key and for null, while maybe
    // keeps those two apart as Absent and Null.
    std::optional<int> opt;
    Nullable<int> maybe;
    // Takes whatever value stands under its key, object, list or scalar, without a type check. Its
    // default is JSON null.
    json raw;
    template <class V>
    void fields(V& v) {
        v("flag", flag);
        v("i", i);
        v("big", big);
        v("f", f);
        v("d", d);
        v("s", s);
        v("t", t);
        v("list", list);
        v("item", item);
        v("items", items);
        v("counts", counts);
        v("bags", bags);
        v("opt", opt);
        v("maybe", maybe);
        v("raw", raw);
    }
    bool operator==(const Sample&) const = default;
};

// Defaults that differ from zero, so "kept the default" is visible.
struct WithDefaults {
    int coin = 7;
    bool on = true;
    std::string name = "guest";
    std::vector<int> list{1, 2};
    Item item{3, 4};
    // The milliseconds are zero here, but the other parts are set, so a date reset by a missing
    // key or a null would compare unequal.
    LocalTime t = LocalTime::fromFields({2020, 5, 6, 7, 8, 9, 0});
    template <class V>
    void fields(V& v) {
        v("coin", coin);
        v("on", on);
        v("name", name);
        v("list", list);
        v("item", item);
        v("t", t);
    }
    bool operator==(const WithDefaults&) const = default;
};

// Lets a table of texts run against one field type at a time, with the key fixed as "x". It has to
// remain an aggregate, because tests set a starting value with braces, as in One<int>{-1}.
template <class T>
struct One {
    // The empty braces zero an int, which the range test relies on when it expects 0 after a
    // refused value.
    T x{};
    template <class V>
    void fields(V& v) {
        v("x", x);
    }
};

// Declared against the alphabet, so declaration order shows in the text.
struct Reversed {
    int z = 1;
    std::string m = "中";
    bool a = true;
    template <class V>
    void fields(V& v) {
        v("z", z);
        v("m", m);
        v("a", a);
    }
};

// Every way a field can be left out or written as null.
struct Opts {
    // a and c are the two that vanish from the output: an empty optional and a default Nullable,
    // which is absent. b and e hold 0, which is a value and must be written.
    std::optional<int> a;
    std::optional<int> b = 0;
    Nullable<int> c;
    // An explicit null is a state of its own and comes out as "d":null, unlike c.
    Nullable<int> d = Nullable<int>::null();
    Nullable<int> e = 0;
    // An empty optional inside a list cannot be left out, since the elements after it would move
    // up one place. It is written as null, giving [1,null].
    std::vector<std::optional<int>> list{1, std::nullopt};
    // The 789 milliseconds do not appear in the expected text, which ends at whole seconds.
    LocalTime t = LocalTime::fromFields({2026, 2, 3, 4, 5, 6, 789});
    // Expected as 0.1. Widened to double first, the same float would print as 0.10000000149011612.
    float f = 0.1f;
    template <class V>
    void fields(V& v) {
        v("a", a);
        v("b", b);
        v("c", c);
        v("d", d);
        v("e", e);
        v("list", list);
        v("t", t);
        v("f", f);
    }
};

// Uses EXPECT because googletest's ASSERT macros return without a value and so do not compile in a
// function that returns a Sample. After a failure the caller's checks still run, on the record as
// the decode left it.
Sample decodeOrFail(const char* text) {
    Sample s;
    const auto r = eng::json::decodeText(text, s);
    EXPECT_TRUE(r.ok()) << r.error();
    return s;
}

}  // namespace

TEST(JsonDecode, ReadsEveryFieldKindByItsKey) {
    // The last key, "unknown", belongs to no field; the decode must still succeed, so extra keys
    // are not errors.
    const Sample s = decodeOrFail(R"({
        "flag": true, "i": -12, "big": 9007199254740993, "f": 1.5, "d": 2, "s": "中文",
        "t": "2026-03-04 05:06:07", "list": [3, 1, 2], "item": {"itemID": 5, "count": 6},
        "items": [{"itemID": 1}, {"count": 2}], "counts": {"a": 1, "b": 2},
        "bags": {"x": {"owner": "o", "items": [{"itemID": 9, "count": 1}]}},
        "opt": 4, "maybe": 0, "raw": {"k": [1, "two", null]}, "unknown": "ignored"})");
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.i, -12);
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. A path through
    // double would give 9007199254740992 and fail here.
    EXPECT_EQ(s.big, 9007199254740993LL);
    EXPECT_EQ(s.f, 1.5f);
    // The text has the integer 2. A floating field takes integer tokens, while the reverse, 1.0
    // for an int, is refused in the next test.
    EXPECT_EQ(s.d, 2.0);
    EXPECT_EQ(s.s, "中文");
    EXPECT_EQ(s.t, LocalTime::fromFields({2026, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(s.list, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(s.item, (Item{5, 6}));
    // Members missing from an element take that element's own defaults: {"itemID": 1} gives {1, 0}
    // and {"count": 2} gives {0, 2}.
    EXPECT_EQ(s.items, (std::vector<Item>{{1, 0}, {0, 2}}));
    EXPECT_EQ(s.counts, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // Stops the test if the key is missing, as at() would then throw.
    ASSERT_EQ(s.bags.count("x"), 1u);
    EXPECT_EQ(s.bags.at("x"), (Bag{"o", {{9, 1}}}));
    EXPECT_EQ(s.opt, 4);
    // Zero has to count as a value, not as null or absent, and value() is read only once that is
    // settled.
    ASSERT_TRUE(s.maybe.hasValue());
    EXPECT_EQ(s.maybe.value(), 0);
    EXPECT_EQ(s.raw, json::parse(R"({"k": [1, "two", null]})"));
}

TEST(JsonDecode, RejectsAValueOfTheWrongTypeNamingItsKey) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // Nothing is converted between kinds: 1.0 is no integer although it is whole, 1 is no bool and
    // "1.5" is no number. Each text holds one bad value, so the expected error does not depend on
    // the order in which fields are visited.
    const Case cases[] = {
        {"float for int", R"({"i": 1.0})", "i: expected integer"},
        {"text for int", R"({"i": "1"})", "i: expected integer"},
        {"bool for int", R"({"i": true})", "i: expected integer"},
        {"float for int64", R"({"big": 2.5})", "big: expected integer"},
        {"number for bool", R"({"flag": 1})", "flag: expected bool"},
        {"text for bool", R"({"flag": "true"})", "flag: expected bool"},
        {"number for text", R"({"s": 5})", "s: expected string"},
        {"array for text", R"({"s": ["a"]})", "s: expected string"},
        {"text for float", R"({"f": "1.5"})", "f: expected number"},
        {"bool for double", R"({"d": false})", "d: expected number"},
        {"number for date", R"({"t": 20260101})", "t: expected date-time text"},
        {"unreadable date", R"({"t": "next tuesday"})", "t: unreadable date-time"},
        {"object for list", R"({"list": {}})", "list: expected array"},
        {"text element", R"({"list": [1, "2"]})", "list[1]: expected integer"},
        {"array for record", R"({"item": []})", "item: expected object"},
        {"array for map", R"({"counts": [1]})", "counts: expected object"},
        {"map value", R"({"counts": {"a": 1, "b": true}})", "counts.b: expected integer"},
        {"text for optional", R"({"opt": "4"})", "opt: expected integer"},
        {"text for nullable", R"({"maybe": "0"})", "maybe: expected integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        const auto r = eng::json::decodeText(c.text, s);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error(), c.error);
    }
}

TEST(JsonDecode, LeavesTheRecordUntouchedWhenAnyFieldFails) {
    // Good values come before and after the bad one; none of them may land.
    WithDefaults w;
    // item.itemID is valid but its sibling count is not, so the good half of a nested record must
    // be dropped too, along with coin, name and list before it and on after it.
    const auto r = eng::json::decodeText(
        R"({"coin": 99, "name": "x", "list": [5], "item": {"itemID": 1, "count": "many"}, "on": false})", w);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "item.count: expected integer");
    EXPECT_EQ(w, WithDefaults{});

    // Starts from values that are not defaults, so both a partial write and a reset to an empty
    // record would show. The fault sits in the second element, after the first one has been read.
    Bag bag{"before", {{1, 1}}};
    const auto r2 = eng::json::decodeText(R"({"owner": "after", "items": [{"itemID": 2}, {"itemID": 2.5}]})", bag);
    EXPECT_FALSE(r2.ok());
    EXPECT_EQ(bag, (Bag{"before", {{1, 1}}}));
}

TEST(JsonDecode, ChecksIntegersAgainstTheRangeOfTheFieldType) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
    };
    // 18446744073709551616 is 2^64, which fits no 64-bit integer and reaches the decoder as a
    // floating value. It is therefore refused for its kind, not its range, which is why this table
    // checks success but no single error text.
    const Case intCases[] = {
        {"int max", R"({"x": 2147483647})", true},
        {"int min", R"({"x": -2147483648})", true},
        {"above int max", R"({"x": 2147483648})", false},
        {"below int min", R"({"x": -2147483649})", false},
        {"above uint64 max (read as a float)", R"({"x": 18446744073709551616})", false},
    };
    for (const Case& c : intCases) {
        SCOPED_TRACE(c.name);
        One<int> o;
        const auto r = eng::json::decodeText(c.text, o);
        EXPECT_EQ(r.ok(), c.ok) << r.error();
        if (!c.ok) {
            EXPECT_EQ(o.x, 0);
        }
    }
    // 9223372036854775808 is one above the int64 maximum yet fits an unsigned 64-bit integer. The
    // range has to be checked before any cast, or the value would turn negative;
    // 18446744073709551615 would become -1.
    const Case longCases[] = {
        {"int64 max", R"({"x": 9223372036854775807})", true},
        {"int64 min", R"({"x": -9223372036854775808})", true},
        {"above int64 max", R"({"x": 9223372036854775808})", false},
        {"uint64 max", R"({"x": 18446744073709551615})", false},
    };
    for (const Case& c : longCases) {
        SCOPED_TRACE(c.name);
        One<int64_t> o;
        const auto r = eng::json::decodeText(c.text, o);
        EXPECT_EQ(r.ok(), c.ok) << r.error();
        if (!c.ok) {
            EXPECT_EQ(r.error(), "x: integer out of range");
        }
    }
    // 1e39 is an ordinary double but lies beyond the largest float, about 3.4e38, so the limit
    // checked is that of the field's type. The second row is that largest float itself, which must
    // still pass.
    const Case floatCases[] = {
        {"integer for float", R"({"x": 3})", true},
        {"float max", R"({"x": 3.4028234663852886e38})", true},
        {"beyond float", R"({"x": 1e39})", false},
        {"beyond float, negative", R"({"x": -1e39})", false},
    };
    for (const Case& c : floatCases) {
        SCOPED_TRACE(c.name);
        One<float> o;
        const auto r = eng::json::decodeText(c.text, o);
        EXPECT_EQ(r.ok(), c.ok) << r.error();
    }
    One<double> d;
    ASSERT_TRUE(eng::json::decodeText(R"({"x": 1e300})", d).ok());
    EXPECT_EQ(d.x, 1e300);
    // The table above checks only success for this text; here the value itself is checked, at the
    // one int whose magnitude has no positive counterpart.
    One<int> i;
    ASSERT_TRUE(eng::json::decodeText(R"({"x": -2147483648})", i).ok());
    EXPECT_EQ(i.x, std::numeric_limits<int>::min());
}

TEST(JsonDecode, KeepsDefaultsForMissingKeysAndForNulls) {
    // Both texts must leave the record alike: for plain fields a null counts as a missing key, not
    // as a wrong type or a request to clear.
    for (const char* text :
         {"{}", R"({"coin": null, "on": null, "name": null, "list": null, "item": null, "t": null})"}) {
        SCOPED_TRACE(text);
        WithDefaults w;
        ASSERT_TRUE(eng::json::decodeText(text, w).ok());
        EXPECT_EQ(w, WithDefaults{});
    }
    // Null elements of a list become default elements rather than failing.
    One<std::vector<Item>> o;
    ASSERT_TRUE(eng::json::decodeText(R"({"x": [null, {"count": 1}]})", o).ok());
    EXPECT_EQ(o.x, (std::vector<Item>{{0, 0}, {0, 1}}));
}

TEST(JsonDecode, TellsAbsentNullAndValueApart) {
    using State = Nullable<int>::State;
    struct Case {
        const char* text;
        State nullable;
        std::optional<int> optional;
        int plain;
    };
    // A missing key and a null differ only in the Nullable column. The plain int starts at -1,
    // which no text contains, so a kept value cannot be mistaken for a decoded 0.
    const Case cases[] = {
        {"{}", State::Absent, std::nullopt, -1},
        {R"({"x": null})", State::Null, std::nullopt, -1},
        {R"({"x": 0})", State::Value, 0, 0},
        {R"({"x": 5})", State::Value, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Start from a set value, so a missing key visibly resets the optional kinds.
        One<Nullable<int>> n{Nullable<int>(9)};
        One<std::optional<int>> o{9};
        One<int> p{-1};
        ASSERT_TRUE(eng::json::decodeText(c.text, n).ok());
        ASSERT_TRUE(eng::json::decodeText(c.text, o).ok());
        ASSERT_TRUE(eng::json::decodeText(c.text, p).ok());
        EXPECT_EQ(n.x.state(), c.nullable);
        // The optional column is filled in exactly the rows whose state is Value, so this
        // condition also guards the dereference below.
        if (c.nullable == State::Value) {
            EXPECT_EQ(n.x.value(), *c.optional);
        }
        EXPECT_EQ(o.x, c.optional);
        EXPECT_EQ(p.x, c.plain);
    }
}

TEST(JsonDecode, NamesTheFullKeyPathOfANestedFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A path joins record keys and map keys with dots and adds list positions in brackets, counted
    // from 0. 4294967296 is 2^32, which a cast to a 32-bit int would silently turn into 0.
    const Case cases[] = {
        {R"({"items": [{"count": 1}, {"count": 2}, {"count": "3"}]})", "items[2].count: expected integer"},
        {R"({"bags": {"red": {"items": [{}, {"itemID": 1.5}]}}})", "bags.red.items[1].itemID: expected integer"},
        {R"({"bags": {"red": {"owner": 1}}})", "bags.red.owner: expected string"},
        {R"({"item": {"itemID": 4294967296}})", "item.itemID: integer out of range"},
        {R"({"items": [{}, 7]})", "items[1]: expected object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sample s;
        const auto r = eng::json::decodeText(c.text, s);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error(), c.error);
    }
}

TEST(JsonDecode, RefusesADocumentThatIsNotAnObject) {
    // A null document is an error for decodeText, though a null field is not. "\"{}\"" is a JSON
    // string that merely contains braces, and it is not unpacked.
    for (const char* text : {"[]", "[{}]", "5", "null", "\"{}\"", "true"}) {
        SCOPED_TRACE(text);
        Sample s;
        const auto r = eng::json::decodeText(text, s);
        EXPECT_FALSE(r.ok());
        // The fault is at the top level, so the path is empty and the message has no key or colon
        // in front.
        EXPECT_EQ(r.error(), "expected object");
    }
}

TEST(JsonDecodeText, ReportsUnreadableTextAsAnErrorWithoutQuotingIt) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The word "secret" stands in or next to the unreadable part of several texts, where a parser
    // message that quotes its last token would repeat it. 1e400 is well formed but overflows a
    // double, and counts as unreadable text too.
    const Case cases[] = {
        {"empty", ""},
        {"cut short", R"({"s": "secret)"},
        {"trailing text", "{} x"},
        {"missing value", R"({"s":})"},
        {"invalid UTF-8 in a string", "{\"s\": \"secret\xff\"}"},
        {"number beyond double", R"({"d": 1e400})"},
        {"comment", "{} // secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        const auto r = eng::json::decodeText(c.text, s);
        EXPECT_FALSE(r.ok());
        // Only the prefix is fixed; the byte offset itself is left open.
        EXPECT_THAT(r.error(), testing::StartsWith("invalid JSON at byte "));
        EXPECT_THAT(r.error(), testing::Not(testing::HasSubstr("secret")));
    }
}

TEST(JsonDecode, ReadsDateTimeTextAsLocalTime) {
    struct Case {
        const char* value;
        LocalTime::Fields expected;
    };
    // A trailing Z or offset is accepted but not applied: 03:04:05+09:00 stays 03:04:05, with no
    // shift to another zone. A date alone means midnight, and fractions become milliseconds.
    const Case cases[] = {
        {"2026-01-02 03:04:05", {2026, 1, 2, 3, 4, 5, 0}},
        {"2026/01/02 03:04:05", {2026, 1, 2, 3, 4, 5, 0}},
        {"2026-01-02T03:04:05.250", {2026, 1, 2, 3, 4, 5, 250}},
        {"2026-01-02T03:04:05Z", {2026, 1, 2, 3, 4, 5, 0}},
        {"2026-01-02T03:04:05+09:00", {2026, 1, 2, 3, 4, 5, 0}},
        {"2026-01-02", {2026, 1, 2, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        One<LocalTime> o;
        // Goes through decode() with a ready json value, so the text parser plays no part.
        // nlohmann reads a braced list of pairs whose first parts are strings as an object.
        ASSERT_TRUE(eng::json::decode(json{{"x", c.value}}, o).ok());
        EXPECT_EQ(o.x, LocalTime::fromFields(c.expected));
    }
    // Empty text is a fault, not a missing value, so it does not fall back to the default. Month
    // 13 and hour 25 are refused instead of rolling over into the next year or day.
    for (const char* bad : {"", "2026-13-01 00:00:00", "01/02/2026", "2026-01-02 25:00:00"}) {
        SCOPED_TRACE(bad);
        One<LocalTime> o;
        const auto r = eng::json::decode(json{{"x", bad}}, o);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error(), "x: unreadable date-time");
    }
}

TEST(JsonEncode, WritesFieldsInDeclarationOrder) {
    const Reversed r;
    // nlohmann's default json type sorts its keys and would give a, m, z. The encoded value has to
    // keep insertion order for this text to match.
    EXPECT_EQ(eng::json::writeAscii(eng::json::encode(r)), R"({"z":1,"m":"\u4e2d","a":true})");
}

TEST(JsonEncode, LeavesOutAbsentOptionalsAndWritesNullAsNull) {
    // Of the eight fields, a and c are missing from the text altogether, while d and the second
    // list element appear as null.
    EXPECT_EQ(eng::json::writeAscii(eng::json::encode(Opts{})),
              R"({"b":0,"d":null,"e":0,"list":[1,null],"t":"2026-02-03 04:05:06","f":0.1})");
}

TEST(JsonRoundTrip, DecodingTheEncodedTextGivesTheSameRecord) {
    Sample a;
    a.flag = true;
    a.i = std::numeric_limits<int>::min();
    a.big = std::numeric_limits<int64_t>::max();
    a.f = 0.1f;
    // One third has no exact decimal form, so the text must carry enough digits to give back the
    // identical double; the final comparison allows no tolerance.
    a.d = -1.0 / 3.0;
    a.s = "繁體中文 \"quoted\" \\ tab\t emoji 😀";
    // The milliseconds must be 0, because the written form stops at seconds and any other value
    // would not survive the trip.
    a.t = LocalTime::fromFields({1999, 12, 31, 23, 59, 59, 0});
    a.list = {0, -1, 1};
    a.item = {1, 2};
    a.items = {{3, 4}, {5, 6}};
    // Map keys travel as JSON keys, so a key outside ASCII is escaped on the way out and has to be
    // restored on the way in.
    a.counts = {{"金", 1}, {"b", -2}};
    a.bags = {{"x", Bag{"主人", {{7, 8}}}}};
    a.opt = 0;
    a.maybe = Nullable<int>::null();
    a.raw = json::parse(R"({"nested": {"deep": [true, 1.5, "文"]}})");

    Sample b;
    const std::string text = eng::json::writeAscii(eng::json::encode(a));
    const auto r = eng::json::decodeText(text, b);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(a, b);

    // Absent states survive as absent.
    Sample empty;
    Sample back;
    ASSERT_TRUE(eng::json::decodeText(eng::json::writeAscii(eng::json::encode(empty)), back).ok());
    EXPECT_TRUE(back.maybe.isAbsent());
    EXPECT_FALSE(back.opt.has_value());
    // Covers the members not set above as well: the default time must be written in a form that
    // reads back equal, and the null raw must stay null.
    EXPECT_EQ(back, empty);
}

TEST(JsonWriteAscii, EscapesEveryCharacterOutsidePrintableAscii) {
    struct Case {
        const char* name;
        std::string value;
        std::string expected;  // the JSON string literal, quotes included
    };
    const Case cases[] = {
        {"printable ASCII stays", "Hello, world ~!", R"("Hello, world ~!")"},
        {"CJK", "中文", R"("\u4e2d\u6587")"},
        {"emoji as a surrogate pair", "😀", R"("\ud83d\ude00")"},
        {"mixed", "a中b", R"("a\u4e2db")"},
        {"latin-1 range", "é", R"("\u00e9")"},
        {"control characters", std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {"DEL", "\x7f", R"("\u007f")"},
        {"NUL", std::string("\0", 1), R"("\u0000")"},
        {"JSON escapes", "\"\\\n\t", R"("\"\\\n\t")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parentheses make a JSON string. Braces would pick nlohmann's initializer-list
        // constructor and produce a list with one element.
        EXPECT_EQ(eng::json::writeAscii(nlohmann::ordered_json(c.value)), c.expected);
    }
    // Keys are escaped like values.
    nlohmann::ordered_json obj;
    obj["名"] = "值";
    EXPECT_EQ(eng::json::writeAscii(obj), R"({"\u540d":"\u503c"})");
}

TEST(JsonWriteAscii, WritesInvalidUtf8AsTheReplacementCharacter) {
    struct Case {
        const char* name;
        std::string value;
    };
    // 0xC0 0xAF is a two-byte spelling of '/', and 0xED 0xA0 0x80 spells the surrogate U+D800;
    // neither is valid UTF-8. A 'z' may directly follow a \x escape because it is no hex digit,
    // whereas a letter from a to f would be absorbed into the escape.
    const Case cases[] = {
        {"stray continuation byte", "a\x80z"},
        {"invalid lead byte", "a\xffz"},
        {"overlong encoding", "a\xc0\xafz"},
        {"encoded surrogate", "a\xed\xa0\x80z"},
        {"sequence cut by the next character", "a\xe4\xb8z"},
        {"sequence cut by the end", "az\xe4\xb8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        // nlohmann's own dump() throws on invalid UTF-8 under its default settings, hence the
        // explicit check that this call does not.
        ASSERT_NO_THROW(out = eng::json::writeAscii(nlohmann::ordered_json{{"k", c.value}}));
        // Holds for either signedness of char: a byte from 0x80 up is negative and fails the first
        // test, or is large and fails the second. The cast makes a failure print the byte as 0 to
        // 255.
        for (char ch : out) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << int(static_cast<unsigned char>(ch));
        EXPECT_THAT(out, testing::HasSubstr("\\ufffd"));
        // The valid characters around the fault are kept, and the text reads back.
        const json back = json::parse(out, nullptr, false);
        // The parse above was told not to throw and returns a discarded value on failure. Stopping
        // here matters because back is const, and operator[] on a const json needs the key to
        // exist.
        ASSERT_FALSE(back.is_discarded()) << out;
        const std::string s = back["k"].get<std::string>();
        EXPECT_EQ(s.front(), 'a');
        EXPECT_NE(s.find('z'), std::string::npos);
    }
}

// --- The fast reader: the same records as decode(), and the kind of each failure ----------

namespace {

using eng::json::PaddedText;

// The padded copy is a temporary that ends with this statement. The records used here own their
// strings, so nothing in them refers to it afterwards.
template <class T>
eng::json::ReadResult readText(std::string_view text, T& out) {
    return eng::json::read(PaddedText::copyOf(text), out);
}

// The four outcomes of a read, as one value for the tables below.
enum class Outcome { Record, Null, NotJson, NotARecord };

// value is consulted only when error is None. NotARecord leaves the switch and shares the final
// return, so the function has a result on every path.
Outcome outcomeOf(const eng::json::ReadResult& r) {
    switch (r.error) {
        case eng::json::ReadError::None: return r.value == eng::json::Found::Record ? Outcome::Record : Outcome::Null;
        case eng::json::ReadError::NotJson: return Outcome::NotJson;
        case eng::json::ReadError::NotARecord: break;
    }
    return Outcome::NotARecord;
}

}  // namespace

TEST(JsonRead, GivesTheRecordThatDecodeGivesForTheSameText) {
    // Every text here is JSON; decode() is the reference for what it maps to.
    const char* texts[] = {
        R"({"flag": true, "i": -12, "big": 9007199254740993, "f": 1.5, "d": 2, "s": "中文",
            "t": "2026-03-04 05:06:07", "list": [3, 1, 2], "item": {"itemID": 5, "count": 6},
            "items": [{"itemID": 1}, {"count": 2}], "counts": {"a": 1, "b": 2},
            "bags": {"x": {"owner": "o", "items": [{"itemID": 9, "count": 1}]}},
            "opt": 4, "maybe": 0, "raw": {"k": [1, "two", null, -3, 18446744073709551615, 2.5e3, {}, []]},
            "unknown": {"deep": [true, false, null, "x"]}})",
        R"({})",
        R"({"opt": null, "maybe": null, "raw": null, "items": [null, {"count": null}], "s": null})",
        R"({"s": "tab\t quote\" backslash\\ unicode\u4e2d surrogate\ud83d\ude00"})",
        R"({"\u0073": "escaped key", "i": 1, "i": 2})",
        R"({"big": -9223372036854775808, "d": -0, "f": 1e-3, "list": []})",
        R"({"d": 1e0000000000000000000002, "f": 1e-400, "raw": [-1E+0000000000000000000003, 0.5e-99999999999999999999]})",
        R"({"counts": {"a": 1, "a": 2}, "bags": {"x": {"owner": "first"}, "x": {"items": []}}})",
        " \n\t{\"i\": 3} \n",
    };
    // Among the numbers, 1e0000000000000000000002 is simply 100 despite its long exponent, and
    // 1e-400 is too small for a double yet accepted, while 1e400 is refused elsewhere.
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Sample decoded, read;
        const auto d = eng::json::decodeText(text, decoded);
        const auto r = readText(text, read);
        ASSERT_TRUE(d.ok()) << d.error();
        ASSERT_TRUE(r.ok()) << r.message;
        // The written text shows differences that == hides: -0.0 equals 0.0, and in raw an integer
        // 1 equals a floating 1.0, but they are written differently.
        EXPECT_EQ(eng::json::writeAscii(eng::json::encode(read)), eng::json::writeAscii(eng::json::encode(decoded)));
        EXPECT_EQ(read, decoded);
    }
    // Defaults and absent states come out as decode() leaves them.
    for (const char* text : {"{}", R"({"coin": null, "on": null, "name": null, "list": null, "item": null})"}) {
        SCOPED_TRACE(text);
        WithDefaults w;
        ASSERT_TRUE(readText(text, w).ok());
        EXPECT_EQ(w, WithDefaults{});
    }
    One<Nullable<int>> n{Nullable<int>(9)};
    One<std::optional<int>> o{9};
    ASSERT_TRUE(readText("{}", n).ok());
    ASSERT_TRUE(readText("{}", o).ok());
    EXPECT_TRUE(n.x.isAbsent());
    EXPECT_FALSE(o.x);
    // n is absent after the read of "{}" above, so this also shows a change from Absent to Null.
    ASSERT_TRUE(readText(R"({"x": null})", n).ok());
    EXPECT_TRUE(n.x.isNull());
}

TEST(JsonRead, TakesAHeapHeldOptionalAsAnOptional) {
    using eng::json::HeapOptional;
    using Heap = One<HeapOptional<std::vector<Item>>>;
    using Plain = One<std::optional<std::vector<Item>>>;
    // The last two texts fail to decode. The comparisons below still run for them and then show
    // that all three records kept their starting {7, 7}.
    const char* texts[] = {"{}", R"({"x": null})", R"({"x": []})", R"({"x": [{"itemID": 1}, null]})",
                           R"({"x": {"itemID": 1}})", R"({"x": [{"count": "2"}]})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Start from a set value, so a missing key or a null visibly resets it.
        Heap decoded{std::vector<Item>{{7, 7}}}, read = decoded;
        Plain reference{std::vector<Item>{{7, 7}}};
        const auto d = eng::json::decodeText(text, decoded);
        const auto r = readText(text, read);
        const auto p = eng::json::decodeText(text, reference);
        ASSERT_EQ(d.ok(), p.ok());
        ASSERT_EQ(r.ok(), p.ok());
        if (!p.ok()) {
            EXPECT_EQ(d.error(), p.error());
        }
        for (const Heap* h : {&decoded, &read}) {
            // Emptiness is compared first and stops the test on a mismatch, so the dereference
            // below touches a value that is there.
            ASSERT_EQ(bool(h->x), bool(reference.x));
            if (reference.x) {
                EXPECT_EQ(*h->x, *reference.x);
            }
            EXPECT_EQ(eng::json::writeAscii(eng::json::encode(*h)), eng::json::writeAscii(eng::json::encode(reference)));
        }
    }
    // A copy holds its own value.
    Heap a{std::vector<Item>{{1, 2}}};
    Heap b = a;
    b.x->push_back({3, 4});
    EXPECT_EQ(a.x->size(), 1u);
    // Checks copy assignment where the lines above checked copy construction: a takes b's two
    // elements and must still have them after b is emptied.
    a = b;
    b.x.reset();
    EXPECT_EQ(a.x->size(), 2u);
}

TEST(JsonRead, TellsTextThatIsNotJsonFromJsonThatIsNotTheRecordFromNull) {
    struct Case {
        const char* name;
        std::string text;
        Outcome outcome;
        const char* error;  // for NotARecord: decode()'s text
    };
    // Broken text outranks a wrong type: {"i": "one", "s": is NotJson, so the reader must look
    // through the rest of the text before it reports NotARecord. The byte order mark is a literal
    // of its own because the 5 after it is a hex digit and would extend the last escape. The NUL
    // row gives its length so that the bytes after the NUL are part of the text.
    const Case cases[] = {
        {"null", "null", Outcome::Null, ""},
        {"null with space", " null \n", Outcome::Null, ""},
        {"null and a line end", "null\n", Outcome::Null, ""},
        {"null and a space", "null ", Outcome::Null, ""},
        {"a list", "[]", Outcome::NotARecord, "expected object"},
        {"a number", "5", Outcome::NotARecord, "expected object"},
        {"a number with a long exponent", "\xEF\xBB\xBF" "5e000000000000000000000000000000000001 ", Outcome::NotARecord,
         "expected object"},
        {"two numbers", "5 6", Outcome::NotJson, ""},
        {"a text", "\"{}\"", Outcome::NotARecord, "expected object"},
        {"float for int", R"({"i": 1.0})", Outcome::NotARecord, "i: expected integer"},
        {"integer beyond 64 bits for int", R"({"i": 18446744073709551616})", Outcome::NotARecord,
         "i: expected integer"},
        {"long exponent for int", R"({"i": 1e0000000000000000000002})", Outcome::NotARecord, "i: expected integer"},
        {"out of range", R"({"item": {"itemID": 4294967296}})", Outcome::NotARecord,
         "item.itemID: integer out of range"},
        {"uint64 for int64", R"({"big": 18446744073709551615})", Outcome::NotARecord, "big: integer out of range"},
        {"beyond float", R"({"f": 1e39})", Outcome::NotARecord, "f: number out of range"},
        {"nested path", R"({"bags": {"red": {"items": [{}, {"itemID": 1.5}]}}})", Outcome::NotARecord,
         "bags.red.items[1].itemID: expected integer"},
        {"bad date", R"({"t": "next tuesday"})", Outcome::NotARecord, "t: unreadable date-time"},
        {"empty", "", Outcome::NotJson, ""},
        {"white space only", " \n ", Outcome::NotJson, ""},
        {"cut short", R"({"s": "secret)", Outcome::NotJson, ""},
        {"cut after a value", R"({"s": "a",)", Outcome::NotJson, ""},
        {"trailing text", "{} x", Outcome::NotJson, ""},
        {"trailing brace", R"({"i": 1}})", Outcome::NotJson, ""},
        {"trailing after null", "null null", Outcome::NotJson, ""},
        {"half a null", "nul", Outcome::NotJson, ""},
        {"missing value", R"({"s":})", Outcome::NotJson, ""},
        {"missing colon", R"({"s" "a"})", Outcome::NotJson, ""},
        {"missing comma", R"({"i": 1 "s": "a"})", Outcome::NotJson, ""},
        {"trailing comma", R"({"list": [1, 2,]})", Outcome::NotJson, ""},
        {"invalid UTF-8 in a string", "{\"s\": \"secret\xff\"}", Outcome::NotJson, ""},
        {"control character in a string", "{\"s\": \"a\x01z\"}", Outcome::NotJson, ""},
        {"bad escape", R"({"s": "\q"})", Outcome::NotJson, ""},
        {"lone surrogate", R"({"s": "\ud800"})", Outcome::NotJson, ""},
        {"leading zero", R"({"i": 01})", Outcome::NotJson, ""},
        {"number beyond double", R"({"d": 1e400})", Outcome::NotJson, ""},
        {"long exponent beyond double", R"({"d": 1e000000000000000000000400})", Outcome::NotJson, ""},
        {"a number cut short", R"({"d": 1.e5})", Outcome::NotJson, ""},
        {"comment", "{} // secret", Outcome::NotJson, ""},
        {"broken text under an unknown key", R"({"unknown": [1, tru]})", Outcome::NotJson, ""},
        {"bad escape in an unknown key's text", R"({"unknown": {"a": "\x"}})", Outcome::NotJson, ""},
        {"bad escape in a key", R"({"\q": 1})", Outcome::NotJson, ""},
        {"a wrong type, then broken text", R"({"i": "one", "s": )", Outcome::NotJson, ""},
        {"a wrong type, then a trailing comma", R"({"i": "one", "list": [1,]})", Outcome::NotJson, ""},
        {"a list instead, then broken text", "[1, 2", Outcome::NotJson, ""},
        {"a whole-text number run on into a letter", "10066100646470064647n", Outcome::NotJson, ""},
        {"a NUL after the object", std::string("{}\0x", 4), Outcome::NotJson, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        // No text in the table gives i this value, so it reveals any write to the record. It must
        // also survive the Null outcome, which counts as success but fills nothing.
        s.i = 77;
        const auto r = readText(c.text, s);
        EXPECT_EQ(outcomeOf(r), c.outcome) << r.message;
        if (c.outcome == Outcome::NotARecord) {
            EXPECT_EQ(r.message, c.error);
            // decode() agrees that the text is JSON and says the same.
            Sample d;
            // Keeps the two decoders in step: each message in the table must come from both, word
            // for word.
            const auto decoded = eng::json::decodeText(c.text, d);
            EXPECT_FALSE(decoded.ok());
            EXPECT_EQ(decoded.error(), c.error);
        }
        EXPECT_THAT(r.message, testing::Not(testing::HasSubstr("secret")));
        EXPECT_EQ(s.i, 77) << "the record stays as it was";
    }
}

TEST(JsonRead, LeavesTheRecordUntouchedWhenAnyFieldFails) {
    WithDefaults w;
    const auto r = readText(
        R"({"coin": 99, "name": "x", "list": [5], "item": {"itemID": 1, "count": "many"}, "on": false})", w);
    EXPECT_EQ(r.error, eng::json::ReadError::NotARecord);
    EXPECT_EQ(r.message, "item.count: expected integer");
    EXPECT_EQ(w, WithDefaults{});

    Bag bag{"before", {{1, 1}}};
    EXPECT_FALSE(readText(R"({"owner": "after", "items": [{"itemID": 2}, {"itemID": 2.5}]})", bag).ok());
    EXPECT_EQ(bag, (Bag{"before", {{1, 1}}}));
    // A record read over a set one resets what the text leaves out, as decode() does.
    ASSERT_TRUE(readText(R"({"owner": "after"})", bag).ok());
    // items is a plain list, so its missing key leaves {1, 1} in place and only owner changes.
    // Resetting on a missing key concerns optional and Nullable members, as the tests that start
    // from 9 show.
    EXPECT_EQ(bag, (Bag{"after", {{1, 1}}}));
}

TEST(JsonRead, RefusesNestingDeeperThanTheLimitAsNotJson) {
    // The record's object is the first level.
    const auto nested = [](int levels) {
        // The object is one level and the brackets add levels - 1, so nested(10) has nine lists
        // inside the object and just fits a limit of 10, while nested(11) is one too deep.
        return R"({"raw": )" + std::string(size_t(levels - 1), '[') + std::string(size_t(levels - 1), ']') + "}";
    };
    Sample s;
    EXPECT_TRUE(eng::json::read(PaddedText::copyOf(nested(10)), s, 10).ok());
    const auto deep = eng::json::read(PaddedText::copyOf(nested(11)), s, 10);
    EXPECT_EQ(deep.error, eng::json::ReadError::NotJson);
    EXPECT_EQ(deep.message, "JSON nested deeper than 10");
    // Found even where the reader stops early at a wrong type before it.
    const std::string typeThenDeep = R"({"i": "x", "raw": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The limit must hold in the part after the wrong type as well. Without it, a reader that
    // calls itself for each level could run out of stack on 100000 of them.
    EXPECT_EQ(readText(typeThenDeep, s).error, eng::json::ReadError::NotJson);
    EXPECT_EQ(readText(std::string(100000, '[') + std::string(100000, ']'), s).error, eng::json::ReadError::NotJson);
}

TEST(JsonRead, TakesATextWithAByteOrderMarkAndReusesTheTextsOwnSpareBytes) {
    Sample s;
    ASSERT_TRUE(readText("\xEF\xBB\xBF{\"i\": 4}", s).ok());
    EXPECT_EQ(s.i, 4);
    std::string made;
    // Gives the string a heap buffer with spare room, and the assignment below keeps it. Eight
    // characters alone would normally be stored inside the string object, where a move changes
    // their address and the pointer check would fail.
    made.reserve(100);
    made = R"({"i": 5})";
    const char* before = made.data();
    const PaddedText text(std::move(made));
    EXPECT_EQ(text.view().data(), before) << "a buffer with room to spare is not copied";
    ASSERT_TRUE(eng::json::read(text, s).ok());
    EXPECT_EQ(s.i, 5);
}

// --- The fast reader's list documents: the tables of the game ----------

namespace {

// Lets a test set the nesting limit; without one it uses the reader's default. The list type is
// deduced from the vector passed in.
template <class E>
eng::json::ReadResult readListText(std::string_view text, std::vector<E>& out, int maxDepth = eng::json::kDefaultMaxDepth) {
    return eng::json::readList(PaddedText::copyOf(text), out, maxDepth);
}

}  // namespace

TEST(JsonReadList, GivesTheListThatDecodeListGivesForTheSameText) {
    // Elements this large are counted before they are read; smaller ones are not.
    static_assert(sizeof(Sample) >= eng::json::detail::kCountedElementBytes);
    // Together with the assert above, this makes the test cover both ways of reading. If a struct
    // grows or shrinks across the bound, the build stops instead of one way going untested.
    static_assert(sizeof(Item) < eng::json::detail::kCountedElementBytes);
    const char* texts[] = {
        "[]",
        " \n[ ] \n",
        "\xEF\xBB\xBF[{\"i\": 1}]",
        R"([{"flag": true, "i": -12, "s": "中文", "t": "2026-03-04 05:06:07", "items": [{"itemID": 1}, null],
            "counts": {"a": 1}, "opt": 4, "maybe": null, "raw": [1, "two"], "unknown": {"x": [true]}},
           null, {}, {"opt": null, "maybe": 3, "i": 1, "i": 2}])",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // read starts with one element, so "[]" has to empty it and the other texts have to
        // replace it, not append to it.
        std::vector<Sample> decoded, read{Sample{}};
        const json parsed = json::parse(text, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded());
        ASSERT_TRUE(eng::json::decodeList(parsed, decoded).ok());
        const auto r = readListText(text, read);
        ASSERT_TRUE(r.ok()) << r.message;
        EXPECT_EQ(r.value, eng::json::Found::Record);
        EXPECT_EQ(read, decoded);
    }
    std::vector<Item> items{{9, 9}};
    ASSERT_TRUE(readListText(R"([{"itemID": 1, "count": 2}, {"count": 3}, null])", items).ok());
    // The earlier {9, 9} is gone, the missing itemID is 0 and not the 1 of the element before it,
    // and the null element is a default Item.
    EXPECT_EQ(items, (std::vector<Item>{{1, 2}, {0, 3}, {0, 0}}));
    // A list document need not hold records; for text elements a null becomes an empty string.
    std::vector<std::string> names;
    ASSERT_TRUE(readListText(R"(["a", null, "b"])", names).ok());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "", "b"}));
}

TEST(JsonReadList, TellsTextThatIsNotJsonFromJsonThatIsNotTheListFromNull) {
    struct Case {
        const char* name;
        std::string text;
        Outcome outcome;
        const char* error;  // for NotARecord: decodeList()'s text
    };
    // List errors start with the position, as in "[1].count: expected integer", because no key
    // stands above the list. A wrong type again gives way to broken text later on, even when the
    // whole document is an object instead of a list.
    const Case cases[] = {
        {"null", " null ", Outcome::Null, ""},
        {"null run on into a letter", "nullx", Outcome::NotJson, ""},
        {"an object", R"({"itemID": 1})", Outcome::NotARecord, "expected array"},
        {"a number", "5", Outcome::NotARecord, "expected array"},
        {"a text", R"("[]")", Outcome::NotARecord, "expected array"},
        {"an element that is no record", R"([{"itemID": 1}, 2])", Outcome::NotARecord, "[1]: expected object"},
        {"a wrong type in an element", R"([{}, {"count": "many"}])", Outcome::NotARecord, "[1].count: expected integer"},
        {"out of range in an element", R"([{"itemID": 4294967296}])", Outcome::NotARecord,
         "[0].itemID: integer out of range"},
        {"empty", "", Outcome::NotJson, ""},
        {"cut short", R"([{"itemID": 1}, {"secret")", Outcome::NotJson, ""},
        {"trailing comma", "[{},]", Outcome::NotJson, ""},
        {"two lists", "[] []", Outcome::NotJson, ""},
        {"trailing after null", "null []", Outcome::NotJson, ""},
        {"a wrong type, then broken text", R"([{"count": "x"}, {"itemID": tru}])", Outcome::NotJson, ""},
        {"a list that is no list, then broken text", R"({"a": [1,})", Outcome::NotJson, ""},
        {"broken text inside an unknown key", R"([{"unknown": "\q"}])", Outcome::NotJson, ""},
        {"a NUL after the list", std::string("[]\0x", 4), Outcome::NotJson, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null document must leave this element alone, unlike "[]", which is a valid list and
        // empties the target.
        std::vector<Item> items{{7, 7}};
        const auto r = readListText(c.text, items);
        EXPECT_EQ(outcomeOf(r), c.outcome) << r.message;
        if (c.outcome == Outcome::NotARecord) {
            EXPECT_EQ(r.message, c.error);
            std::vector<Item> d;
            // This parse would throw on broken text, but the branch is entered only for cases
            // marked NotARecord, whose texts are valid JSON.
            const auto decoded = eng::json::decodeList(json::parse(c.text), d);
            EXPECT_FALSE(decoded.ok());
            EXPECT_EQ(decoded.error(), c.error);
        }
        EXPECT_THAT(r.message, testing::Not(testing::HasSubstr("secret")));
        EXPECT_EQ(items, (std::vector<Item>{{7, 7}})) << "the list stays as it was";
    }
}

TEST(JsonReadList, RefusesNestingDeeperThanTheLimitAsNotJson) {
    // The list's array is the first level, its elements the second.
    std::vector<Item> items;
    // The levels are the outer list, the element's object, and two lists under "unknown", which
    // makes exactly 4. Values under keys that no field uses count towards the depth too; one more
    // bracket pair gives 5 and fails.
    EXPECT_TRUE(readListText(R"([{"unknown": [[]]}])", items, 4).ok());
    const auto deep = readListText(R"([{"unknown": [[[]]]}])", items, 4);
    EXPECT_EQ(deep.error, eng::json::ReadError::NotJson);
    EXPECT_EQ(deep.message, "JSON nested deeper than 4");
    std::vector<Sample> samples;
    // The first element has a wrong type and the deep nesting comes after it, so the reader has to
    // go on past that element to find that the text counts as NotJson.
    EXPECT_EQ(readListText("[{\"i\": \"x\"}, " + std::string(100000, '[') + std::string(100000, ']') + "]", samples).error,
              eng::json::ReadError::NotJson);
}
