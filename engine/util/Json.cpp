/*
 * Holds the parts of the JSON mapping that need no templates: error paths, float conversion,
 * parsing and writing text. Parsing reports through the DecodeState it is given instead of
 * throwing, and that state's path and error are what the decoder templates share.
 */
#include "engine/util/Json.h"

#include <charconv>
#include <system_error>

namespace eng::json::detail {
namespace {

// Finds where unreadable text goes wrong. Only the position is kept: the
// library's message quotes the text around the error, and a reply may hold
// data that must not reach a log.
class ErrorLocator final : public nlohmann::json_sax<nlohmann::json> {
public:
    size_t position = 0;

    // The value callbacks accept everything, which keeps the parser going until it reaches the
    // error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception&) override {
        position = pos;
        return false;
    }
};

}  // namespace

// Keys are joined by dots and indexes put in brackets: key items, index 2, key count gives
// "items[2].count". An index at the start gets no dot before it.
std::string Path::render() const {
    std::string out;
    for (const Segment& s : m_segments) {
        if (s.isIndex) {
            out += '[';
            out += std::to_string(s.index);
            out += ']';
        } else {
            if (!out.empty()) out += '.';
            out += s.key;
        }
    }
    return out;
}

// Must run before the caller pops its segment, as the path is rendered here. At the top level the
// path is empty and the message stands alone.
void DecodeState::fail(std::string_view what) {
    const std::string where = path.render();
    error = where.empty() ? std::string(what) : where + ": " + std::string(what);
}

double floatForJson(float f) {
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, f);
    // The plain widening is the fallback if no digits could be written. Otherwise the shortest
    // digits for the float are read back as a double, so the digits and not the float's exact
    // binary value are kept.
    double d = f;
    if (written.ec == std::errc()) std::from_chars(buf, written.ptr, d);
    return d;
}

nlohmann::json parseText(std::string_view text, DecodeState& state) {
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // The text is parsed a second time only on failure, to find the position.
    if (j.is_discarded()) {
        ErrorLocator locator;
        nlohmann::json::sax_parse(text.begin(), text.end(), &locator);
        state.fail("invalid JSON at byte " + std::to_string(locator.position));
        // Callers must check the state and not this value, because the valid text "null" gives the
        // same result.
        return nullptr;
    }
    return j;
}

}  // namespace eng::json::detail

namespace eng::json {

// An indent of -1 puts everything on one line; the replace handler keeps dump() from throwing on
// invalid UTF-8.
std::string writeAscii(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', /*ensure_ascii=*/true, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace eng::json
