#pragma once
// A procedural mesh as a scene file writes it, e.g.
//   {"shape": "cylinder", "radius": 0.3, "height": 0.05, "segments": 24, "axis": 0}
// Shapes: box, ramp (size), cylinder, capsule, cone (radius, height), sphere (radius), torus
// (radius, tubeRadius, tubeSegments), wheel (radius, tubeRadius = rim, width = hub, count =
// spokes), chainRing (radius, width = thickness, count = teeth), heightField (resolution,
// heights, size). Or {"asset": "Coin"}: the named mesh in content/meshes/Coin.json (a description
// in the same form). Equal descriptions share one mesh.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

class FieldVisitor;
class Mesh;

struct MeshDescription {
  std::string asset;      // a named mesh instead of a shape
  std::string shape;      // empty (and no asset): no mesh
  Vector3 size{1, 1, 1};  // box, ramp; heightField: width, height of sample 1.0, length
  float radius = 0.5f;
  float height = 1;
  float tubeRadius = 0.1f;
  float width = 0.1f;
  int segments = 24;  // steps around the axis
  int tubeSegments = 8;
  int count = 0;               // wheel spokes, chain ring teeth
  int axis = 1;                // 0 = x, 1 = y, 2 = z
  int resolution = 0;          // heightField samples per side
  std::vector<float> heights;  // heightField: resolution^2 samples 0..1, x fastest, rows along +z
  std::string palette;         // heightField ground colours: "" or "grass", "snow"

  void Fields(FieldVisitor& v);
  bool empty() const { return shape.empty() && asset.empty(); }
  // Empty when the description can be built; otherwise what is wrong, naming the field.
  std::string Problem() const;
  // Builds (or reuses) the mesh. nullptr with error set when the description is not valid.
  std::shared_ptr<Mesh> Build(std::string& error) const;
};

}  // namespace spokes
