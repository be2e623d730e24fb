#include "engine/util/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace eng::utf8 {
namespace {

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) as
// a shift-based automaton: each byte's table row holds, at bit 6*s, the next
// state of state s, so a step is one load and one shift.
enum Utf8State : uint8_t { kAccept, kNeed1, kNeed2, kAfterE0, kAfterED, kAfterF0, kNeed3, kAfterF4, kReject };

constexpr uint8_t utf8NextState(uint8_t state, uint8_t b) {
    const bool cont = b >= 0x80 && b <= 0xBF;
    switch (state) {
        case kAccept:
            if (b < 0x80) return kAccept;
            if (b >= 0xC2 && b <= 0xDF) return kNeed1;
            if (b == 0xE0) return kAfterE0;
            if (b == 0xED) return kAfterED;
            if (b >= 0xE1 && b <= 0xEF) return kNeed2;
            if (b == 0xF0) return kAfterF0;
            if (b >= 0xF1 && b <= 0xF3) return kNeed3;
            if (b == 0xF4) return kAfterF4;
            return kReject;
        case kNeed1: return cont ? kAccept : kReject;
        case kNeed2: return cont ? kNeed1 : kReject;
        case kAfterE0: return b >= 0xA0 && b <= 0xBF ? kNeed1 : kReject;
        case kAfterED: return b >= 0x80 && b <= 0x9F ? kNeed1 : kReject;
        case kAfterF0: return b >= 0x90 && b <= 0xBF ? kNeed2 : kReject;
        case kNeed3: return cont ? kNeed2 : kReject;
        case kAfterF4: return b >= 0x80 && b <= 0x8F ? kNeed2 : kReject;
        default: return kReject;
    }
}

constexpr std::array<uint64_t, 256> makeUtf8Rows() {
    std::array<uint64_t, 256> rows{};
    for (int b = 0; b < 256; ++b) {
        uint64_t row = 0;
        for (uint8_t st = kAccept; st <= kReject; ++st) row |= uint64_t(utf8NextState(st, uint8_t(b)) * 6) << (st * 6);
        rows[size_t(b)] = row;
    }
    return rows;
}
constexpr auto kUtf8Rows = makeUtf8Rows();

}  // namespace

bool isValid(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const size_t n = s.size();
    uint64_t state = 0;  // kAccept * 6
    size_t i = 0;
    while (i < n) {
        // Most of a data file is ASCII; between characters skip it eight bytes at a time.
        if (state == 0) {
            while (i + 8 <= n) {
                uint64_t w;
                std::memcpy(&w, p + i, 8);
                if (w & 0x8080808080808080ull) break;
                i += 8;
            }
        }
        const size_t end = std::min(n, i + 16);
        for (; i < end; ++i) state = (kUtf8Rows[p[i]] >> state) & 63;
        if (state == kReject * 6) return false;
    }
    return state == 0;
}


std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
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
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past the Unicode range are not characters.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
        if (!ok) {
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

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
