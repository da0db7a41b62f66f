#pragma once
// UTF-8 decoding for text drawing. Malformed bytes decode to U+FFFD rather than being skipped, so a
// broken string still shows where it is broken.
#include <string>
#include <string_view>

namespace spokes {

std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace spokes
