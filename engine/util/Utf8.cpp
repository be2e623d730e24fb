/*
 * Converts between UTF-8 bytes and code points and checks UTF-8 strictly. Decoding never fails: it
 * drops what is malformed one byte at a time and goes on from the next byte, so the text around
 * the damage survives. Encoding goes through append for each code point, and length counts what
 * decode keeps. The functions share no state.
 */
#include "engine/util/Utf8.h"

#include "engine/util/SimdjsonInclude.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace eng::utf8 {

// simdjson's validator is strict in the same way (no overlong forms, no
// surrogates, nothing above U+10FFFF) and checks a data file at memory speed.
bool isValid(std::string_view s) { return simdjson::validate_utf8(s.data(), s.size()); }

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    // Each code point uses up at least one byte, so the byte count is an upper bound and the
    // vector never regrows.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = uint8_t(s[i]);
        int extra;
        char32_t cp;
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a
            // character.
            ++i;
            continue;
        }
        if (i + size_t(extra) >= s.size()) {
            ++i;  // a character cut short at the end
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = uint8_t(s[i + size_t(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past the Unicode range are not characters.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by the number of continuation bytes: C0 80 gives 0, below the 0x80 a
        // two-byte form must reach, so it is refused.
        if (ok && (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
        if (!ok) {
            // Skip the lead byte alone, since the byte that broke the sequence may start a
            // character: C3 41 loses C3 but keeps 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// The value alone picks the length: 0xE9 becomes C3 A9. It is not checked, so callers pass valid
// code points.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) append(out, c);
    return out;
}

size_t length(std::string_view text) { return decode(text).size(); }

}  // namespace eng::utf8
