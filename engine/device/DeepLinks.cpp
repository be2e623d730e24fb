/*
 * Accepts or refuses a link by length and byte values alone, without parsing it.
 */
#include "engine/device/DeepLinks.h"

namespace eng::device {

bool DeepLinks::isAcceptableLink(std::string_view link) {
    if (link.empty() || link.size() > kMaxLinkLength) return false;
    for (char ch : link) {
        // Where char is signed, UTF-8 bytes from 0x80 up would otherwise compare below 0x20 and be
        // refused.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace eng::device
