/*
 * Shapes a square grid of heights, stored row after row along z, and reads it back in metres or as
 * fractions. AddHills and RaiseRim add to what is there, while Carve pulls samples towards a
 * path's height, so the order of calls matters: hills, then paths, then the rim. Sample and
 * Normalised read the grid as it stands, so they belong after the shaping.
 */
#include "gameplay/levels/GroundHeights.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Noise.h"

namespace spokes {

// A side has one cell fewer than it has samples: 101 samples over 200 m lie 2 m apart. The
// division needs a resolution of at least 2.
GroundHeights::GroundHeights(float size, int resolution)
    : size_(size),
      resolution_(resolution),
      cell_(size / static_cast<float>(resolution - 1)),
      h_(static_cast<size_t>(resolution) * resolution, 0.0f) {}

void GroundHeights::AddHills(const TerrainRecipe& terrain, unsigned seed) {
  // The seed picks where in the noise's 256 x 256 repeat the level lies.
  const float ox = static_cast<float>((seed * 2654435761u) % 251u) + 0.37f;
  const float oz = static_cast<float>((seed * 40503u + 17u) % 241u) + 0.61f;
  float amplitudeSum = 0;
  // The octaves' weights, 1 + 1/2 + 1/4 = 1.75 for three, divide the sum below back to the range
  // of one octave.
  for (int o = 0, a = 1; o < terrain.octaves; ++o, a *= 2) amplitudeSum += 1.0f / a;
  for (int z = 0; z < resolution_; ++z) {
    for (int x = 0; x < resolution_; ++x) {
      const float wx = origin() + x * cell_, wz = origin() + z * cell_;
      float n = 0, frequency = 1.0f / terrain.featureSize, amplitude = 1;
      for (int o = 0; o < terrain.octaves; ++o) {
        n += amplitude * PerlinNoise(wx * frequency + ox, wz * frequency + oz);
        frequency *= 2;
        amplitude *= 0.5f;
      }
      // Perlin lies near 0.5 mostly: stretch it so the hills use the height they are given.
      const float v = std::clamp((n / amplitudeSum - 0.5f) * 2.2f + 0.5f, 0.0f, 1.0f);
      // An averaged noise of 0.5 gives half the height and 0.7 gives 0.94 of it; above about 0.73
      // the clamp leaves a plateau.
      At(x, z) += terrain.height * v;
    }
  }
}

// The first pass finds the closest segment for each sample, the second changes the heights.
// Blending once, towards one path, keeps overlapping paths from pulling a sample twice.
void GroundHeights::Carve(const std::vector<Path>& paths) {
  struct Nearest {
    float distance = std::numeric_limits<float>::max();
    float height = 0;
    float blend = 1;
    float halfWidth = 0;
  };
  std::vector<Nearest> nearest(h_.size());
  for (const Path& path : paths) {
    const size_t n = path.points.size();
    if (n < 2) continue;
    const size_t segments = path.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
      const Vector3 a = path.points[i], b = path.points[(i + 1) % n];
      const float bankA = path.bank.empty() ? 0 : path.bank[i];
      const float bankB = path.bank.empty() ? 0 : path.bank[(i + 1) % n];
      const float reach = path.halfWidth + path.blend;
      const int x0 = std::max(
          0, static_cast<int>(std::floor((std::min(a.x, b.x) - reach - origin()) / cell_)));
      const int x1 =
          std::min(resolution_ - 1,
                   static_cast<int>(std::ceil((std::max(a.x, b.x) + reach - origin()) / cell_)));
      const int z0 = std::max(
          0, static_cast<int>(std::floor((std::min(a.z, b.z) - reach - origin()) / cell_)));
      const int z1 =
          std::min(resolution_ - 1,
                   static_cast<int>(std::ceil((std::max(a.z, b.z) + reach - origin()) / cell_)));
      const Vector2 ab{b.x - a.x, b.z - a.z};
      // Two equal points in a row would divide by zero; with this floor t is 0 and the segment
      // acts as a single point.
      const float lengthSq = std::max(glm::dot(ab, ab), 1e-8f);
      for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
          const Vector2 p{origin() + x * cell_ - a.x, origin() + z * cell_ - a.z};
          const float t = std::clamp(glm::dot(p, ab) / lengthSq, 0.0f, 1.0f);
          const Vector2 off = p - ab * t;
          const float d = glm::length(off);
          Nearest& best = nearest[static_cast<size_t>(z) * resolution_ + x];
          if (d >= best.distance) continue;
          // Positive to the right of the direction of travel (x right, z forward).
          const float side = (ab.y * off.x - ab.x * off.y) / std::sqrt(lengthSq);
          // Past halfWidth the bank stops rising: with bank 0.1 and halfWidth 4 the right edge
          // lies 0.4 m up, and the blend starts from there.
          const float lateral = std::clamp(side, -path.halfWidth, path.halfWidth);
          best.distance = d;
          best.height = a.y + (b.y - a.y) * t + lateral * (bankA + (bankB - bankA) * t);
          best.blend = path.blend;
          best.halfWidth = path.halfWidth;
        }
      }
    }
  }
  for (size_t k = 0; k < h_.size(); ++k) {
    const Nearest& best = nearest[k];
    if (best.distance >= best.halfWidth + best.blend) continue;
    // With halfWidth 4 and blend 10, a sample 9 m out gets w = 0.5 and ends halfway between path
    // and hill.
    float w = std::clamp((best.distance - best.halfWidth) / best.blend, 0.0f, 1.0f);
    w = w * w * (3 - 2 * w);
    h_[k] = best.height + (h_[k] - best.height) * w;
  }
}

void GroundHeights::RaiseRim(float width, float height) {
  for (int z = 0; z < resolution_; ++z) {
    for (int x = 0; x < resolution_; ++x) {
      const float edge = std::min({x, z, resolution_ - 1 - x, resolution_ - 1 - z}) * cell_;
      float t = std::clamp(1 - edge / width, 0.0f, 1.0f);
      // With width 14 and height 10, a sample 7 m from the edge rises 5 m and one on the edge 10
      // m.
      At(x, z) += height * t * t * (3 - 2 * t);
    }
  }
}

float GroundHeights::Sample(float wx, float wz) const {
  const float gx = std::clamp((wx - origin()) / cell_, 0.0f, static_cast<float>(resolution_ - 1));
  const float gz = std::clamp((wz - origin()) / cell_, 0.0f, static_cast<float>(resolution_ - 1));
  // On the far edge gx is resolution - 1; the lower cell index keeps ix + 1 on the grid, with fx =
  // 1.
  const int ix = std::min(static_cast<int>(gx), resolution_ - 2);
  const int iz = std::min(static_cast<int>(gz), resolution_ - 2);
  const float fx = gx - ix, fz = gz - iz;
  // Each cell is split along the diagonal from (x+1, z) to (x, z+1), as physics splits it.
  if (fx + fz <= 1)
    return At(ix, iz) + fx * (At(ix + 1, iz) - At(ix, iz)) + fz * (At(ix, iz + 1) - At(ix, iz));
  // The far triangle is measured back from its own corner: if that corner is 4 m high and the
  // others 0, fx = fz = 0.75 gives 2 m.
  return At(ix + 1, iz + 1) + (1 - fx) * (At(ix, iz + 1) - At(ix + 1, iz + 1)) +
         (1 - fz) * (At(ix + 1, iz) - At(ix + 1, iz + 1));
}

std::vector<float> GroundHeights::Normalised(float& minHeight, float& range) const {
  const auto [lo, hi] = std::minmax_element(h_.begin(), h_.end());
  minHeight = *lo;
  // The floor keeps a level grid from dividing by zero; minHeight + value * range gives the metres
  // back.
  range = std::max(*hi - *lo, 0.01f);
  std::vector<float> out(h_.size());
  for (size_t k = 0; k < h_.size(); ++k) out[k] = (h_[k] - minHeight) / range;
  return out;
}

bool GroundHeights::Covers(float x, float z, float margin) const {
  const float half = size_ / 2 - margin;
  return std::abs(x) <= half && std::abs(z) <= half;
}

}  // namespace spokes
