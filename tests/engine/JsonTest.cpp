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
#include "engine/util/Nullable.h"

using eng::LocalTime;
using eng::json::Nullable;
using nlohmann::json;

namespace {

struct Item {
    int itemID = 0;
    int count = 0;
    template <class V>
    void fields(V& v) {
        v("itemID", itemID);
        v("count", count);
    }
    bool operator==(const Item&) const = default;
};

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
    std::optional<int> opt;
    Nullable<int> maybe;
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

template <class T>
struct One {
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
    std::optional<int> a;
    std::optional<int> b = 0;
    Nullable<int> c;
    Nullable<int> d = Nullable<int>::null();
    Nullable<int> e = 0;
    std::vector<std::optional<int>> list{1, std::nullopt};
    LocalTime t = LocalTime::fromFields({2026, 2, 3, 4, 5, 6, 789});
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

Sample decodeOrFail(const char* text) {
    Sample s;
    const auto r = eng::json::decodeText(text, s);
    EXPECT_TRUE(r.ok()) << r.error();
    return s;
}

}  // namespace

TEST(JsonDecode, ReadsEveryFieldKindByItsKey) {
    const Sample s = decodeOrFail(R"({
        "flag": true, "i": -12, "big": 9007199254740993, "f": 1.5, "d": 2, "s": "中文",
        "t": "2026-03-04 05:06:07", "list": [3, 1, 2], "item": {"itemID": 5, "count": 6},
        "items": [{"itemID": 1}, {"count": 2}], "counts": {"a": 1, "b": 2},
        "bags": {"x": {"owner": "o", "items": [{"itemID": 9, "count": 1}]}},
        "opt": 4, "maybe": 0, "raw": {"k": [1, "two", null]}, "unknown": "ignored"})");
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.i, -12);
    EXPECT_EQ(s.big, 9007199254740993LL);
    EXPECT_EQ(s.f, 1.5f);
    EXPECT_EQ(s.d, 2.0);
    EXPECT_EQ(s.s, "中文");
    EXPECT_EQ(s.t, LocalTime::fromFields({2026, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(s.list, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(s.item, (Item{5, 6}));
    EXPECT_EQ(s.items, (std::vector<Item>{{1, 0}, {0, 2}}));
    EXPECT_EQ(s.counts, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    ASSERT_EQ(s.bags.count("x"), 1u);
    EXPECT_EQ(s.bags.at("x"), (Bag{"o", {{9, 1}}}));
    EXPECT_EQ(s.opt, 4);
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
    const auto r = eng::json::decodeText(
        R"({"coin": 99, "name": "x", "list": [5], "item": {"itemID": 1, "count": "many"}, "on": false})", w);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "item.count: expected integer");
    EXPECT_EQ(w, WithDefaults{});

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
    One<int> i;
    ASSERT_TRUE(eng::json::decodeText(R"({"x": -2147483648})", i).ok());
    EXPECT_EQ(i.x, std::numeric_limits<int>::min());
}

TEST(JsonDecode, KeepsDefaultsForMissingKeysAndForNulls) {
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
    for (const char* text : {"[]", "[{}]", "5", "null", "\"{}\"", "true"}) {
        SCOPED_TRACE(text);
        Sample s;
        const auto r = eng::json::decodeText(text, s);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error(), "expected object");
    }
}

TEST(JsonDecodeText, ReportsUnreadableTextAsAnErrorWithoutQuotingIt) {
    struct Case {
        const char* name;
        std::string text;
    };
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
        EXPECT_THAT(r.error(), testing::StartsWith("invalid JSON at byte "));
        EXPECT_THAT(r.error(), testing::Not(testing::HasSubstr("secret")));
    }
}

TEST(JsonDecode, ReadsDateTimeTextAsLocalTime) {
    struct Case {
        const char* value;
        LocalTime::Fields expected;
    };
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
        ASSERT_TRUE(eng::json::decode(json{{"x", c.value}}, o).ok());
        EXPECT_EQ(o.x, LocalTime::fromFields(c.expected));
    }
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
    EXPECT_EQ(eng::json::writeAscii(eng::json::encode(r)), R"({"z":1,"m":"\u4e2d","a":true})");
}

TEST(JsonEncode, LeavesOutAbsentOptionalsAndWritesNullAsNull) {
    EXPECT_EQ(eng::json::writeAscii(eng::json::encode(Opts{})),
              R"({"b":0,"d":null,"e":0,"list":[1,null],"t":"2026-02-03 04:05:06","f":0.1})");
}

TEST(JsonRoundTrip, DecodingTheEncodedTextGivesTheSameRecord) {
    Sample a;
    a.flag = true;
    a.i = std::numeric_limits<int>::min();
    a.big = std::numeric_limits<int64_t>::max();
    a.f = 0.1f;
    a.d = -1.0 / 3.0;
    a.s = "繁體中文 \"quoted\" \\ tab\t emoji 😀";
    a.t = LocalTime::fromFields({1999, 12, 31, 23, 59, 59, 0});
    a.list = {0, -1, 1};
    a.item = {1, 2};
    a.items = {{3, 4}, {5, 6}};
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
        ASSERT_NO_THROW(out = eng::json::writeAscii(nlohmann::ordered_json{{"k", c.value}}));
        for (char ch : out) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << int(static_cast<unsigned char>(ch));
        EXPECT_THAT(out, testing::HasSubstr("\\ufffd"));
        // The valid characters around the fault are kept, and the text reads back.
        const json back = json::parse(out, nullptr, false);
        ASSERT_FALSE(back.is_discarded()) << out;
        const std::string s = back["k"].get<std::string>();
        EXPECT_EQ(s.front(), 'a');
        EXPECT_NE(s.find('z'), std::string::npos);
    }
}
