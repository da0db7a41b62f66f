#pragma once

#include <cstdint>
#include <vector>

namespace spokes {

// A decoded picture: 8-bit RGBA, rows from the top of the picture down, no padding.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

}  // namespace spokes
