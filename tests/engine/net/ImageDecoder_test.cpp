/*
 * Checks that picture bytes decode to exact RGBA pixels, and that unusable or oversized input is
 * refused with a reason. Good input is encoded on the spot from known pixels, and the refused
 * inputs are a table run by one parameterised test.
 */
#include "engine/net/ImageDecoder.h"

#include <ostream>

#include <gtest/gtest.h>

#include "tests/engine/net/TestPictures.h"

namespace spokes {
namespace {

using spokes::testing::ClaimSize;
using spokes::testing::EncodePng;
using spokes::testing::SamplePixels;

// The span only borrows the text, so the string must outlive its use.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(ImageDecoder, DecodesEveryPixelInPlace) {
  const std::string png = EncodePng(2, 3, SamplePixels());
  std::string error;
  // The limit of 6 equals 2 x 3 pixels, so a picture exactly at the limit must pass;
  // OnePixelTooMany below tries 5.
  std::optional<DecodedImage> image = DecodeImage(Bytes(png), 6, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 3);
  EXPECT_EQ(image->rgba, SamplePixels());
}

struct RefusedCase {
  const char* name;
  std::string bytes;
  std::size_t maxPixels;
  const char* errorFragment;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.name;
}

class ImageDecoderRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ImageDecoderRefuses, WithAReason) {
  const RefusedCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(DecodeImage(Bytes(c.bytes), c.maxPixels, &error));
  EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
}

// In CutShort, 40 bytes hold the PNG signature and the whole size header, 33 bytes together, but
// no pixel data.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ImageDecoderRefuses,
    ::testing::Values(
        RefusedCase{"Empty", "", 100, "not a picture"},
        RefusedCase{"Html", "<html><body>Not found</body></html>", 100, "not a picture"},
        RefusedCase{"Json", R"({"Gameurl1": "market://details?id=x"})", 100, "not a picture"},
        RefusedCase{"CutShort", EncodePng(2, 3, SamplePixels()).substr(0, 40), 100, "picture"},
        RefusedCase{"OnePixelTooMany", EncodePng(2, 3, SamplePixels()), 5, "larger than the limit"},
        // Decoding what this header claims would allocate 1 GB.
        RefusedCase{"HugeClaimedSize", ClaimSize(EncodePng(2, 3, SamplePixels()), 16000, 16000),
                    4096 * 4096, "16000x16000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace spokes
