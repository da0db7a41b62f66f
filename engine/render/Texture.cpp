/*
 * Holds a picture on the CPU and mirrors it lazily into a GL texture. Pixels enter through
 * SetPixels, which raises a version number; Bind compares that number with the one last uploaded
 * and sends the pixels again only when they differ. The GL name counts only in the context that
 * made it, so Bind and ReleaseGpu check the context first.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GpuContext.h"

namespace spokes {

namespace {
// Negative sizes are refused before the casts, which would wrap them to huge values; 0x0 with no
// bytes passes.
bool SizeMatches(int width, int height, size_t bytes) {
  return width >= 0 && height >= 0 &&
         bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
  SetPixels(width, height, std::move(rgba));
}

Texture::Texture(int width, int height, Color fill) {
  if (width <= 0 || height <= 0) return;
  // Clamps, then rounds to nearest: 0.5 gives 127.5, stored as 128.
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = byte(fill.r);
    rgba[i + 1] = byte(fill.g);
    rgba[i + 2] = byte(fill.b);
    rgba[i + 3] = byte(fill.a);
  }
  SetPixels(width, height, std::move(rgba));
}

Texture::~Texture() {
  ReleaseGpu();
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (!SizeMatches(width, height, rgba.size())) {
    Log::Error("Texture '{}': {} bytes of pixels do not make a {}x{} RGBA picture", name,
               rgba.size(), width, height);
    return false;
  }
  width_ = width;
  height_ = height;
  rgba_ = std::move(rgba);
  ++version_;
  return true;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Texture::Sample(Vector2 uv) const {
  if (empty()) return Color::Clear();
  // The clamp also catches uv.x = 1: at width 4 the floor gives 4, which becomes column 3.
  int x = std::clamp(static_cast<int>(std::floor(uv.x * width_)), 0, width_ - 1);
  int y = std::clamp(static_cast<int>(std::floor(uv.y * height_)), 0, height_ - 1);
  return GetPixel(x, y);
}

bool Texture::Bind() const {
  if (empty()) return false;
  uint64_t context = GpuContext::current();
  if (context == 0) return false;
  if (glName_ != 0 && contextGeneration_ != context) {
    glName_ = 0;  // made in a context that no longer exists; the driver already freed it
  }
  if (glName_ == 0) {
    glGenTextures(1, &glName_);
    contextGeneration_ = context;
    // version_ starts at 1 and only grows, so 0 forces an upload into the new object.
    uploadedVersion_ = 0;
  }
  glBindTexture(GL_TEXTURE_2D, glName_);
  if (uploadedVersion_ != version_) {
    // Rows are tightly packed; a leftover alignment of 8 would misread odd widths, such as 3
    // pixels in 12 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba_.data());
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter expects mipmaps, and only level 0 is supplied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    uploadedVersion_ = version_;
  }
  return true;
}

void Texture::ReleaseGpu() const {
  // A name from another context is just forgotten, since the same number may belong to a different
  // texture in this one.
  if (glName_ != 0 && contextGeneration_ == GpuContext::current()) glDeleteTextures(1, &glName_);
  glName_ = 0;
}

}  // namespace spokes
