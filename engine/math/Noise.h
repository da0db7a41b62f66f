#pragma once
// Smooth gradient noise for things that should wander without jittering, like the rider's gaze.

namespace spokes {

// Two-dimensional Perlin noise in 0..1: smooth in both coordinates, 0.5 at whole-number points,
// repeating every 256 units along each axis, the same for the same input on every run.
float PerlinNoise(float x, float y);

}  // namespace spokes
