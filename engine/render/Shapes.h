#pragma once
// Procedural meshes for the game's clean low-poly look. All are centred on the origin (the height
// field starts at its corner) and, where a shape has an axis, it is 0 = x, 1 = y, 2 = z.
// Round shapes are smooth-shaded; boxes, ramps, teeth and the ground are faceted.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace spokes::Shapes {

std::shared_ptr<Mesh> Box(Vector3 size);
// A ramp rising along +z: the low edge at the back (-z), a vertical face at the front (+z).
std::shared_ptr<Mesh> Ramp(Vector3 size);
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, int axis);
std::shared_ptr<Mesh> Sphere(float radius, int segments);
// height is end to end, caps included (as a capsule collider measures it).
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int axis);
// The base at -height/2, the tip at +height/2 along the axis.
std::shared_ptr<Mesh> Cone(float radius, float height, int segments, int axis);
// radius: axis to the middle of the ring; tubeRadius: the ring's thickness.
std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments, int tubeSegments,
                            int axis);
// A bicycle wheel without its tyre: rim ring, hub and crossed spokes; the axle is the axis.
std::shared_ptr<Mesh> SpokedWheel(float radius, float rimThickness, float hubWidth, int spokes,
                                  int segments, int axis);
// A toothed disc (chain ring, sprocket); radius to the tooth roots.
std::shared_ptr<Mesh> ChainRing(float radius, float thickness, int teeth, int axis);

// Ground from a square grid of heights: samples x fastest, rows along +z, each 0..1 scaled by
// size.y; the grid spans size.x by size.z from the origin. Vertex colours vary grass shades with
// a little noise and turn to earth on steep slopes. Returns nullptr when heights does not hold
// resolution * resolution samples, resolution < 2 or the grid has no area. The snow palette
// whites the flats with blue-grey drifts and shows grey rock on the steep.
enum class GroundPalette { Grass, Snow };
std::shared_ptr<Mesh> HeightField(const std::vector<float>& heights, int resolution, Vector3 size,
                                  GroundPalette palette = GroundPalette::Grass);

}  // namespace spokes::Shapes
