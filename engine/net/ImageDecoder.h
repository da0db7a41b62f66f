#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/net/DecodedImage.h"

namespace spokes {

// Decodes a picture file held in memory (PNG, JPEG, BMP, GIF, TGA: whatever stb_image reads)
// into RGBA. nullopt, with `*error` saying why, when the bytes are not a picture, or when the
// picture has more than `maxPixels` pixels: the size is read from the header before anything is
// allocated, so a small file that claims a gigantic picture costs nothing.
std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, std::size_t maxPixels,
                                        std::string* error);

}  // namespace spokes
