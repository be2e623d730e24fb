#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace contentbuilder {

// Name rules of the content tree. Every name that reaches an output path, an
// archive entry or a package passes through here first, so nothing the source
// holds can write outside the output folder.

// Why `name` cannot name a package (empty when it can): lower-case letters,
// digits and underscores, optionally followed by one "." and a variant of the
// same characters.
std::string whyBadPackageName(std::string_view name);

// Why `name` cannot name a file or folder of the source (empty when it can):
// no "..", no backslash or "/", no control character, valid UTF-8, at most
// 255 bytes.
std::string whyBadFileName(std::string_view name);

// Why a relative "/"-separated path cannot be used (empty when it can): not
// absolute, no empty segment, and every segment a good file name.
std::string whyBadRelativePath(std::string_view path);

// The text of a hash file: the MD5 as 32 lower-case hex digits, a line feed,
// the size in bytes in decimal, a line feed.
std::string hashFileText(std::span<const uint8_t> bytes);

}  // namespace contentbuilder
