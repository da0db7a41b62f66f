/*
 * Turns the bytes of a picture file into an RGBA DecodedImage, testing the input in steps of
 * rising cost: length, header, pixel count, then the full decode. Each failed step writes its
 * reason to error, which must not be null and is left alone on success.
 */
#include "engine/net/ImageDecoder.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include <stb_image.h>

namespace spokes {
namespace {

// Call right after the failing stb_image call, as a later failure replaces the reason.
std::string Reason() {
  const char* reason = stbi_failure_reason();
  return reason != nullptr ? reason : "unknown reason";
}

}  // namespace

std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, std::size_t maxPixels,
                                        std::string* error) {
  if (bytes.empty()) {
    *error = "not a picture: the body is empty";
    return std::nullopt;
  }
  // stb_image takes the length as an int.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    *error = "not a picture: the body is too large to decode";
    return std::nullopt;
  }
  const auto length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    *error = "not a picture (" + Reason() + ")";
    return std::nullopt;
  }
  // Dividing avoids an overflowing product, and the sign tests rule out a zero divisor. With
  // maxPixels 10 and height 3 the quotient is 3: width 3 passes, width 4 (12 pixels) is refused.
  if (width <= 0 || height <= 0 ||
      static_cast<std::size_t>(width) > maxPixels / static_cast<std::size_t>(height)) {
    *error = "picture of " + std::to_string(width) + "x" + std::to_string(height) +
             " pixels is larger than the limit of " + std::to_string(maxPixels) + " pixels";
    return std::nullopt;
  }
  // The 4 forces RGBA output whatever the file stores; channels receives the file's own count.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) {
    *error = "picture could not be decoded (" + Reason() + ")";
    return std::nullopt;
  }
  DecodedImage image;
  image.width = width;
  image.height = height;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  image.rgba.assign(pixels.get(), pixels.get() + size);
  return image;
}

}  // namespace spokes
