#pragma once
// A picture in CPU memory (RGBA8, rows top to bottom) that the renderer uploads to the GPU the
// first time it is drawn and again after every change. The UI, fonts and downloaded pictures use
// it; it works without a GPU, so headless runs and tests can make and read textures.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class Texture : public Asset {
 public:
  Texture() = default;  // an empty 0x0 texture
  // Takes the pixels; a size that does not match width * height * 4 bytes gives an empty texture
  // and logs the mismatch.
  Texture(int width, int height, std::vector<uint8_t> rgba);
  Texture(int width, int height, Color fill);  // a solid-colour picture
  ~Texture() override;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<uint8_t>& pixels() const { return rgba_; }

  // Replaces the picture. Returns false (and keeps the old one) when the size does not match.
  bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Colour of one texel (x right, y down from the top-left); outside the picture: clear.
  Color GetPixel(int x, int y) const;
  // Colour at texture coordinates (0..1, origin top-left), nearest texel, clamped to the edges;
  // the UI's per-pixel hit test reads alpha through it.
  Color Sample(Vector2 uv) const;

  // Bilinear filtering when scaled (pictures); false gives crisp texels (pixel art, masks).
  bool smooth = true;

  // Changes on every SetPixels, so the renderer knows to upload again.
  uint64_t version() const { return version_; }

  // Renderer side: binds the texture to the current texture unit, uploading it first if needed.
  // Needs a current GL context; returns false for an empty texture.
  bool Bind() const;

 private:
  void ReleaseGpu() const;

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgba_;
  uint64_t version_ = 1;

  mutable unsigned glName_ = 0;             // GL texture object, 0 until first bound
  mutable uint64_t uploadedVersion_ = 0;    // version_ the GPU copy was made from
  mutable uint64_t contextGeneration_ = 0;  // the GL context the object lives in
};

}  // namespace spokes
