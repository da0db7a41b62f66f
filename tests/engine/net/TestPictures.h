#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace spokes::testing {

// A 2x3 picture whose every pixel differs, so that a swapped row, column or channel shows.
inline std::vector<std::uint8_t> SamplePixels() {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 6; ++i) {
    rgba.insert(rgba.end(),
                {static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(100 + i),
                 static_cast<std::uint8_t>(250 - i), static_cast<std::uint8_t>(40 * i)});
  }
  return rgba;
}

inline std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::string png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
      },
      &png, width, height, 4, rgba.data(), width * 4);
  return png;
}

// The same PNG with its header claiming another size (the pixel data stays small).
inline std::string ClaimSize(std::string png, std::uint32_t width, std::uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xff);
    png[20 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xff);
  }
  return png;
}

}  // namespace spokes::testing
