#pragma once
// Camera-facing quads for particles and 3D text, built on the CPU each frame. Pure geometry (no
// GPU), so the shapes can be checked in tests.
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

class Font;
class ParticleEmitter;

struct BillboardVertex {
  Vector3 position{0, 0, 0};
  Vector2 uv{0, 0};
  Color color{};
};

// The camera's axes in world space, for turning quads toward it.
struct BillboardView {
  Vector3 position{0, 0, 0};
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
  Vector3 forward{0, 0, 1};
};

namespace Billboards {

// Texture coordinates of each particle shape's cell in the particle sprite sheet (2 x 2 cells).
void ShapeCell(int shape, Vector2& uvMin, Vector2& uvMax);
// The particle sprite sheet: soft disc, square, streak, sparkle, white with coverage in alpha.
std::vector<uint8_t> SpriteSheetPixels(int& width, int& height);

// Four vertices (two triangles: 0-1-2, 0-2-3) per live particle, appended to out.
void AppendParticles(const ParticleEmitter& emitter, const BillboardView& view,
                     std::vector<BillboardVertex>& out);
// Text centred on `center` in the plane facing the camera; lines split at '\n'. One quad per
// visible glyph. lineHeight is the height of one line in metres.
void AppendText(const Font& font, std::string_view utf8, Vector3 center, float lineHeight,
                Color color, const BillboardView& view, std::vector<BillboardVertex>& out);

}  // namespace Billboards

}  // namespace spokes
