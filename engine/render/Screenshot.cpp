/*
 * Reads the last frame back from the renderer into memory, then encodes it as a PNG; either step
 * can fail, which gives false and a message naming the file.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include "engine/render/Renderer.h"

namespace spokes::Screenshot {

bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, Vector2Int size,
              std::string& error) {
  // Widened to size_t before multiplying, so big pictures don't overflow int: 1280x720 needs
  // exactly 3,686,400 bytes.
  if (size.x <= 0 || size.y <= 0 || rgba.size() != static_cast<size_t>(size.x) * size.y * 4) {
    error = "no picture to write to " + file.string();
    return false;
  }
  std::error_code ec;
  // A failure here is not reported by itself; the write below then fails.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool Save(const Renderer& renderer, const std::filesystem::path& file, std::string& error) {
  std::vector<uint8_t> rgba;
  Vector2Int size;
  if (!renderer.ReadPixels(rgba, size)) {
    error = "no frame has been drawn yet, so there is nothing to save to " + file.string();
    return false;
  }
  return WritePng(file, rgba, size, error);
}

}  // namespace spokes::Screenshot
