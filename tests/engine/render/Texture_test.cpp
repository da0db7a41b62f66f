/*
 * Checks the texels a texture keeps in memory: rows count down from the top, GetPixel outside the
 * picture gives clear while Sample clamps, and a refused picture changes neither size, texels nor
 * version. No GPU context is made here, which the Bind test relies on.
 */
#include "engine/render/Texture.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

namespace spokes {
namespace {

TEST(Texture, ReadsTexelsTopDownAndClearOutside) {
  // 2x2: red, green on the top row; blue, half-transparent white below.
  Texture t(
      2, 2,
      std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
  EXPECT_EQ(t.GetPixel(1, 0), Color(0, 1, 0, 1));
  EXPECT_EQ(t.GetPixel(0, 1), Color(0, 0, 1, 1));
  EXPECT_NEAR(t.GetPixel(1, 1).a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(t.GetPixel(2, 0), Color::Clear());
  EXPECT_EQ(t.GetPixel(0, -1), Color::Clear());
  // With two texels a side, 0.9 across is column 1 and 0.1 down is row 0: the green one.
  EXPECT_EQ(t.Sample({0.9f, 0.1f}), Color(0, 1, 0, 1));
  EXPECT_EQ(t.Sample({-3, 7}), Color(0, 0, 1, 1)) << "clamped to the bottom-left texel";
}

TEST(Texture, RejectsPixelsOfTheWrongSizeAndKeepsThePicture) {
  Texture t(1, 1, Color(1, 0, 0, 1));
  uint64_t before = t.version();
  LogCapture errors;
  EXPECT_FALSE(t.SetPixels(2, 2, std::vector<uint8_t>(15)));
  // -1 * -4 * 4 is 16, so the byte count agrees and only the signs give this picture away.
  EXPECT_FALSE(t.SetPixels(-1, -4, std::vector<uint8_t>(16)));
  EXPECT_TRUE(errors.Contains("15 bytes of pixels do not make a 2x2 RGBA picture"));
  EXPECT_TRUE(errors.Contains("do not make a -1x-4 RGBA picture"));
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(t.version(), before);
  EXPECT_TRUE(t.SetPixels(1, 1, {0, 0, 0, 0}));
  EXPECT_NE(t.version(), before) << "a new picture must be uploaded again";
}

TEST(Texture, BindWithoutAGpuContextFailsInsteadOfCallingGl) {
  Texture t(4, 4, Color::White());
  EXPECT_FALSE(t.Bind());
}

}  // namespace
}  // namespace spokes
