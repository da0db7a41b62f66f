/*
 * Runs a table of byte strings through DecodeUtf8 and compares the code points that come out.
 */
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

namespace spokes {
namespace {

TEST(Utf8, DecodesWellFormedTextAndMarksBrokenBytes) {
  struct Case {
    const char* what;
    std::string in;
    std::u32string out;
  };
  // A broken sequence gives one U+FFFD, not one per byte, and the letter that cuts it short is
  // kept: E2 82 z becomes U+FFFD, z.
  const Case cases[] = {
      {"ascii", "Go!", U"Go!"},
      {"two-byte", "caf\xC3\xA9", U"caf\u00E9"},
      {"three-byte euro", "5\xE2\x82\xAC", U"5\u20AC"},
      {"four-byte", "\xF0\x9F\x9A\xB2", U"\U0001F6B2"},
      {"stray continuation", "a\x80z", U"a\uFFFDz"},
      {"truncated at the end", "a\xE2\x82", U"a\uFFFD"},
      {"truncated mid-string resumes at the next letter", "\xE2\x82z", U"\uFFFDz"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace spokes
