#pragma once
// Writes pictures as PNG files: the renderer's last frame, or any RGBA picture.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

class Renderer;

namespace Screenshot {

// The renderer's last finished frame. Returns false and sets error when there is no frame yet
// or the file cannot be written.
bool Save(const Renderer& renderer, const std::filesystem::path& file, std::string& error);
// RGBA8 pixels, rows top to bottom.
bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, Vector2Int size,
              std::string& error);

}  // namespace Screenshot

}  // namespace spokes
