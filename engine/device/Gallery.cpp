/*
 * Checks a name byte by byte and refuses ".." anywhere, so "a..b" fails too.
 */
#include "engine/device/Gallery.h"

namespace eng::device {

bool Gallery::isAcceptableName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name == ".") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char ch : name) {
        // Where char is signed, bytes above 0x7f would otherwise count as below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace eng::device
