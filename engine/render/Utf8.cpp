/*
 * Turns UTF-8 bytes into code points in one pass, putting U+FFFD in place of malformed input
 * instead of failing.
 */
#include "engine/render/Utf8.h"

namespace spokes {

std::u32string DecodeUtf8(std::string_view s) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  // Each code point uses at least one byte, so this is enough room.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto byte = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    // Smallest value that needs this length; overlong forms fall below it, as C0 80 decodes to 0,
    // under 0x80.
    char32_t minimum = 0;
    if (byte < 0x80) {
      out.push_back(byte);
      ++i;
      continue;
    } else if ((byte & 0xE0) == 0xC0) {
      extra = 1, cp = byte & 0x1F, minimum = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
      extra = 2, cp = byte & 0x0F, minimum = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
      extra = 3, cp = byte & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);  // a stray continuation byte or an invalid lead byte
      ++i;
      continue;
    }
    size_t j = i + 1;
    for (; j < s.size() && j <= i + extra; ++j) {
      auto next = static_cast<unsigned char>(s[j]);
      if ((next & 0xC0) != 0x80) break;
      // E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (next & 0x3F);
    }
    bool complete = j == i + 1 + extra;
    // Surrogates are not characters in UTF-8.
    bool valid = complete && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(valid ? cp : kReplacement);
    i = j;  // a truncated sequence resumes at the byte that broke it
  }
  return out;
}

}  // namespace spokes
