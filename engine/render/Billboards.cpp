/*
 * Turns particles and text into camera-facing quads, and paints the sprite sheet that the particle
 * quads take their picture from. AppendParticles and AppendText each work out a centre and two
 * half-edge vectors, which Quad turns into four vertices at the end of the caller's vector.
 * ShapeCell and SpriteSheetPixels must keep the same cell layout, column shape % 2 and row shape /
 * 2, or particles show the wrong picture.
 */
#include "engine/render/Billboards.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Utf8.h"

namespace spokes::Billboards {

namespace {

constexpr int kCell = 64;

// Corners go bottom left, bottom right, top right, top left; the triangles 0-1-2 and 0-2-3 depend
// on this order.
void Quad(std::vector<BillboardVertex>& out, Vector3 center, Vector3 halfX, Vector3 halfY,
          Vector2 uvMin, Vector2 uvMax, Color color) {
  // uv y runs down the picture; the quad's top edge (+halfY) takes uvMin.y.
  out.push_back({center - halfX - halfY, {uvMin.x, uvMax.y}, color});
  out.push_back({center + halfX - halfY, {uvMax.x, uvMax.y}, color});
  out.push_back({center + halfX + halfY, {uvMax.x, uvMin.y}, color});
  out.push_back({center - halfX + halfY, {uvMin.x, uvMin.y}, color});
}

}  // namespace

void ShapeCell(int shape, Vector2& uvMin, Vector2& uvMax) {
  int cx = shape % 2, cy = (shape / 2) % 2;
  // Half a texel in from each edge so bilinear filtering never reads the neighbouring cell.
  float inset = 0.5f / (2 * kCell);
  // With a 128-pixel sheet the inset is 0.00390625, so shape 1 spans u from 0.50390625 to
  // 0.99609375.
  uvMin = {cx * 0.5f + inset, cy * 0.5f + inset};
  uvMax = {cx * 0.5f + 0.5f - inset, cy * 0.5f + 0.5f - inset};
}

std::vector<uint8_t> SpriteSheetPixels(int& width, int& height) {
  width = height = 2 * kCell;
  // Colour stays white even where alpha ends up 0, so filtering across a shape's edge blends in no
  // dark fringe.
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 255);
  for (int shape = 0; shape < 4; ++shape) {
    int ox = (shape % 2) * kCell, oy = (shape / 2) * kCell;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        // Sampled at pixel centres, so x = 0 and x = 63 give -0.984375 and 0.984375 and the shapes
        // come out symmetrical.
        float u = (x + 0.5f) / kCell * 2 - 1, v = (y + 0.5f) / kCell * 2 - 1;  // -1..1
        float r = std::sqrt(u * u + v * v);
        float a = 0;
        switch (static_cast<ParticleShape>(shape)) {
          case ParticleShape::SoftDisc:
            a = std::clamp(1 - r, 0.0f, 1.0f);
            // Smoothstep flattens the slope at the centre and rim: at r = 0.75, a goes from 0.25
            // to 0.15625.
            a = a * a * (3 - 2 * a);
            break;
          case ParticleShape::Square:
            a = std::max(std::abs(u), std::abs(v)) < 0.9f ? 1.0f : 0.0f;
            break;
          case ParticleShape::Streak:  // soft across (v), tapered toward the ends (u)
            // The clamped factor 3 keeps full strength up to |u| = 2/3, then fades to zero at the
            // ends.
            a = std::clamp(1 - std::abs(v), 0.0f, 1.0f) *
                std::clamp((1 - std::abs(u)) * 3, 0.0f, 1.0f);
            break;
          case ParticleShape::Sparkle: {  // a four-pointed star with a bright core
            // Each arm fades out 1/8 of a half cell from its axis and dims toward its tip; the
            // core reaches r = 0.4.
            float star = std::max(std::clamp(1 - std::abs(u) * 8, 0.0f, 1.0f) * (1 - std::abs(v)),
                                  std::clamp(1 - std::abs(v) * 8, 0.0f, 1.0f) * (1 - std::abs(u)));
            a = std::clamp(std::max(star, 1 - r * 2.5f), 0.0f, 1.0f);
            break;
          }
        }
        px[(static_cast<size_t>(oy + y) * width + ox + x) * 4 + 3] =
            static_cast<uint8_t>(std::lround(a * 255));
      }
    }
  }
  return px;
}

void AppendParticles(const ParticleEmitter& emitter, const BillboardView& view,
                     std::vector<BillboardVertex>& out) {
  const ParticlePreset& preset = emitter.preset();
  Vector2 uvMin, uvMax;
  ShapeCell(static_cast<int>(preset.shape), uvMin, uvMax);
  out.reserve(out.size() + emitter.particles().size() * 4);
  for (const Particle& p : emitter.particles()) {
    float size = emitter.SizeOf(p);
    Color color = emitter.ColorOf(p);
    // Skipped particles add no vertices, so the count can be below four per particle.
    if (size <= 0 || color.a <= 0) continue;
    Vector3 halfX, halfY;
    if (preset.shape == ParticleShape::Streak) {
      // Long along the motion as seen from the camera, thin across it.
      Vector3 toCamera = glm::normalize(view.position - p.position);
      Vector3 along = p.velocity - glm::dot(p.velocity, toCamera) * toCamera;
      float speed = glm::length(along);
      // A particle at rest or flying straight along the line of sight has no direction on screen;
      // dividing by its near-zero speed would give NaN or a jittering axis.
      along = speed > 1e-4f ? along / speed : view.up;
      Vector3 across = glm::normalize(glm::cross(along, toCamera));
      // Uses the full speed, not the part seen on screen: size 0.2, speed 10 and stretch 0.05 give
      // a length of 0.7, halved here.
      halfX = along * (0.5f * (size + glm::length(p.velocity) * preset.stretch));
      halfY = across * (0.5f * size);
    } else {
      float a = glm::radians(p.rotation);
      float c = std::cos(a), s = std::sin(a);
      // Turns both axes by the same angle, so they stay perpendicular: at 90 degrees halfX points
      // along up and halfY along minus right.
      halfX = (view.right * c + view.up * s) * (0.5f * size);
      halfY = (view.up * c - view.right * s) * (0.5f * size);
    }
    Quad(out, p.position, halfX, halfY, uvMin, uvMax, color);
  }
}

void AppendText(const Font& font, std::string_view utf8, Vector3 center, float lineHeight,
                Color color, const BillboardView& view, std::vector<BillboardVertex>& out) {
  std::u32string text = DecodeUtf8(utf8);
  // Starts with one line, so empty text still has a height but makes no quads. A trailing '\n'
  // adds an empty line, which lifts the visible text by half a line.
  std::vector<std::u32string> lines(1);
  for (char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  float scale = lineHeight / font.lineHeight();  // metres per font pixel
  float blockHeight = font.lineHeight() * lines.size();
  // Font pixels: x right, y down from the block's top edge; the block is centred on `center`.
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::u32string& line = lines[li];
    float penX = -font.MeasureWidth(line) * 0.5f;
    // For two lines with line height 20 and ascent 15, the block starts at -20 and the baselines
    // fall at -5 and 15.
    float baseline = -blockHeight * 0.5f + font.lineHeight() * li + font.ascent();
    for (size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = font.GetGlyph(line[i]);
      // A glyph without area, such as a space, gets no quad but still moves the pen below.
      if (g.offsetMax.x > g.offsetMin.x && g.offsetMax.y > g.offsetMin.y) {
        Vector2 mid((g.offsetMin.x + g.offsetMax.x) * 0.5f + penX,
                    (g.offsetMin.y + g.offsetMax.y) * 0.5f + baseline);
        Vector2 half((g.offsetMax.x - g.offsetMin.x) * 0.5f,
                     (g.offsetMax.y - g.offsetMin.y) * 0.5f);
        // Pixel y runs down while view.up points up, hence the minus.
        Vector3 c = center + view.right * (mid.x * scale) - view.up * (mid.y * scale);
        Quad(out, c, view.right * (half.x * scale), view.up * (half.y * scale), g.uvMin, g.uvMax,
             color);
      }
      penX += g.advance;
      if (i + 1 < line.size()) penX += font.Kerning(line[i], line[i + 1]);
    }
  }
}

}  // namespace spokes::Billboards
