#pragma once
// The ground of a level as heights in metres on a square grid: seeded noise hills, with paths
// (a track, a free-ride line) carved flat into them and blended into the hills around. The drawn
// ground and the physics ground are both made from these samples, split into triangles the same
// way, so sampling here gives the height a wheel meets.
#include <vector>

#include "engine/math/MathTypes.h"
#include "gameplay/levels/LevelRecipe.h"

namespace spokes {

class GroundHeights {
 public:
  // A flat grid of `resolution` x `resolution` samples covering size x size metres, centred on
  // the origin.
  GroundHeights(float size, int resolution);

  // Hills of up to `terrain.height` metres from noise, the same for the same seed.
  void AddHills(const TerrainRecipe& terrain, unsigned seed);

  // A path to carve: points (x, height to carve to, z) along its middle, closed or open; within
  // halfWidth of it the ground takes the path's height plus `bank` metres per metre to the right
  // of the path (per point), then blends into the ground around over `blend` metres.
  struct Path {
    std::vector<Vector3> points;
    std::vector<float> bank;  // empty: no banking
    bool closed = false;
    float halfWidth = 4;
    float blend = 10;
  };
  void Carve(const std::vector<Path>& paths);

  // Raises the outer `width` metres of the grid by up to `height`, so a rider who leaves the
  // course meets a bank before the edge of the world.
  void RaiseRim(float width, float height);

  // Height at world (x, z), on the triangles physics uses; clamped to the grid's edge.
  float Sample(float x, float z) const;
  // Heights as the height-field components store them: 0..1 of (max - min), from min.
  std::vector<float> Normalised(float& minHeight, float& range) const;
  // Whether (x, z) lies on the grid at least `margin` metres from its edge.
  bool Covers(float x, float z, float margin) const;

  float size() const { return size_; }
  int resolution() const { return resolution_; }
  float cell() const { return cell_; }
  // World position of the grid's first sample (its corner), as the terrain object's origin.
  float origin() const { return -size_ / 2; }
  const std::vector<float>& metres() const { return h_; }

 private:
  float& At(int x, int z) { return h_[static_cast<size_t>(z) * resolution_ + x]; }
  float At(int x, int z) const { return h_[static_cast<size_t>(z) * resolution_ + x]; }

  float size_;
  int resolution_;
  float cell_;
  std::vector<float> h_;
};

}  // namespace spokes
