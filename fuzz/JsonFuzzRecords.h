#pragma once

// What the fuzz targets of the fast JSON reader share: records with a field
// of every kind the reader maps, and the checks that tell which texts the
// comparison with decode() over nlohmann's parser leaves out.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/util/Json.h"
#include "engine/util/JsonRead.h"
#include "engine/util/Nullable.h"

namespace json_fuzz {

struct Inner {
    int id = 0;
    std::optional<std::string> name;
    std::vector<std::string> tags;
    template <class V>
    void fields(V& v) {
        v("id", id);
        v("name", name);
        v("tags", tags);
    }
};

// A field of every kind the reader maps, under short keys a fuzzer finds.
struct Record {
    bool b = false;
    int i = 0;
    int64_t l = 0;
    uint8_t u = 0;
    float f = 0;
    double d = 0;
    std::string s;
    eng::LocalTime t;
    std::vector<int> v;
    Inner r;
    std::vector<Inner> rs;
    std::map<std::string, int> m;
    std::optional<std::vector<std::optional<std::string>>> o;
    eng::json::Nullable<int> n;
    nlohmann::json j;
    template <class V>
    void fields(V& v_) {
        v_("b", b);
        v_("i", i);
        v_("l", l);
        v_("u", u);
        v_("f", f);
        v_("d", d);
        v_("s", s);
        v_("t", t);
        v_("v", v);
        v_("r", r);
        v_("rs", rs);
        v_("m", m);
        v_("o", o);
        v_("n", n);
        v_("j", j);
    }
};

inline std::string written(const Record& r) { return eng::json::writeAscii(eng::json::encode(r)); }

// Finds repeated keys; nesting is bounded by the caller.
class RepeatFinder final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool repeated = false;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        m_keys.emplace_back();
        return true;
    }
    bool key(string_t& k) override {
        if (!m_keys.back().insert(k).second) repeated = true;
        return true;
    }
    bool end_object() override {
        m_keys.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::vector<std::set<std::string>> m_keys;
};

// Brackets counted anywhere, strings included: an over-estimate, so only
// ever more texts are left out.
inline int bracketDepth(std::string_view text) {
    int depth = 0, most = 0;
    for (char c : text) {
        if (c == '[' || c == '{') most = std::max(most, ++depth);
        if (c == ']' || c == '}') --depth;
    }
    return most;
}

inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace json_fuzz
