/*
 * Checks a mesh description and turns it into a mesh. Build first asks Problem, so the generators
 * only receive values that passed its checks; it then loads a named asset, or looks the
 * description's key up in a table of live meshes, or generates the shape. The table holds weak
 * pointers, so the meshes live only as long as their users keep them.
 */
#include "engine/render/MeshDescription.h"

#include <cstring>
#include <map>

#include "engine/core/Asset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shapes.h"

namespace spokes {

// The names given here are the ones Problem puts in front of its messages, so an error points at
// the field as written.
void MeshDescription::Fields(FieldVisitor& v) {
  v.Field("asset", asset);
  v.Field("shape", shape);
  v.Field("size", size);
  v.Field("radius", radius);
  v.Field("height", height);
  v.Field("tubeRadius", tubeRadius);
  v.Field("width", width);
  v.Field("segments", segments);
  v.Field("tubeSegments", tubeSegments);
  v.Field("count", count);
  v.Field("axis", axis);
  v.Field("resolution", resolution);
  v.Field("heights", heights);
  v.Field("palette", palette);
}

namespace {

// Each name here needs its own branch in Build, except heightField, which is the final else: a new
// name without a branch would be built as a height field.
const char* const kShapes[] = {"box",    "ramp",  "cylinder", "capsule",   "cone",
                               "sphere", "torus", "wheel",    "chainRing", "heightField"};

bool Is(const std::string& shape, const char* name) {
  return shape == name;
}

// Descriptions with equal keys get the same mesh, so a new field that affects the shape has to be
// added here as well.
std::string Key(const MeshDescription& d) {
  // Everything that shapes the mesh; heights are hashed rather than spelled out.
  std::string key = d.shape;
  auto add = [&key](float f) { key += ' ' + std::to_string(f); };
  add(d.size.x), add(d.size.y), add(d.size.z), add(d.radius), add(d.height), add(d.tubeRadius);
  add(d.width);
  key += ' ' + std::to_string(d.segments) + ' ' + std::to_string(d.tubeSegments) + ' ' +
         std::to_string(d.count) + ' ' + std::to_string(d.axis) + ' ' +
         std::to_string(d.resolution) + ' ' + d.palette;
  // Mixes in the samples' bits in order, so swapping two different heights changes the result. The
  // unsigned multiplication may wrap, which is well defined.
  uint64_t h = 1469598103934665603ull;
  for (float f : d.heights) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    h = (h ^ bits) * 1099511628211ull;
  }
  return key + ' ' + std::to_string(d.heights.size()) + ':' + std::to_string(h);
}

}  // namespace

// Reports the first problem found. The order matters: the checks after the name test assume a
// known shape.
std::string MeshDescription::Problem() const {
  // Build uses nothing but the asset name in this case, so the remaining fields are not checked.
  if (!asset.empty()) {
    return shape.empty() ? std::string() : "asset: a named mesh takes no shape ('" + shape + "')";
  }
  bool known = false;
  for (const char* s : kShapes) known = known || Is(shape, s);
  if (!known) {
    std::string list;
    for (const char* s : kShapes) list += std::string(list.empty() ? "" : ", ") + s;
    return "shape: '" + shape + "' is not one of " + list;
  }
  if (axis < 0 || axis > 2)
    return "axis: " + std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z)";
  bool boxy = Is(shape, "box") || Is(shape, "ramp") || Is(shape, "heightField");
  // A height field may have a size.y of 0 or less; its x and z sides must still be positive.
  if (boxy && (size.x <= 0 || size.z <= 0 || (size.y <= 0 && !Is(shape, "heightField")))) {
    return "size: every side must be greater than 0";
  }
  // Every shape that is not boxy is built around a radius.
  if (!boxy && radius <= 0) return "radius: must be greater than 0";
  bool tall = Is(shape, "cylinder") || Is(shape, "capsule") || Is(shape, "cone");
  if (tall && height <= 0) return "height: must be greater than 0";
  if ((Is(shape, "torus") || Is(shape, "wheel")) && (tubeRadius <= 0 || tubeRadius >= radius)) {
    return "tubeRadius: must be greater than 0 and less than radius";
  }
  if ((Is(shape, "wheel") || Is(shape, "chainRing")) && width <= 0) {
    return "width: must be greater than 0";
  }
  // A wheel may have 0 spokes, while a chain ring needs 3 teeth.
  if (Is(shape, "chainRing") && count < 3) return "count: a chain ring needs at least 3 teeth";
  if (Is(shape, "wheel") && count < 0) return "count: spokes cannot be negative";
  if (!boxy && (segments < 3 || segments > 512)) return "segments: must be 3 to 512";
  if (Is(shape, "torus") && (tubeSegments < 3 || tubeSegments > 512)) {
    return "tubeSegments: must be 3 to 512";
  }
  if (Is(shape, "heightField")) {
    // Tested before the multiplication, so a negative resolution never reaches the cast to size_t.
    // A resolution of 3 needs 9 heights, the largest allowed 16785409.
    if (resolution < 2 || resolution > 4097) return "resolution: must be 2 to 4097";
    size_t want = static_cast<size_t>(resolution) * static_cast<size_t>(resolution);
    if (!palette.empty() && palette != "grass" && palette != "snow")
      return "palette: '" + palette + "' is not \"grass\" or \"snow\"";
    if (heights.size() != want) {
      return "heights: " + std::to_string(heights.size()) + " samples, a resolution of " +
             std::to_string(resolution) + " needs " + std::to_string(want);
    }
  }
  return {};
}

// error is written only on failure; on success the caller's string keeps whatever it held.
std::shared_ptr<Mesh> MeshDescription::Build(std::string& error) const {
  if (std::string problem = Problem(); !problem.empty()) {
    error = problem;
    return nullptr;
  }
  if (!asset.empty()) {
    auto named = Assets::Load<Mesh>(asset);
    if (!named) error = "asset: no mesh named '" + asset + "'";
    return named;
  }
  // Shared while anything uses them: a hundred coins upload one mesh.
  static std::map<std::string, std::weak_ptr<Mesh>> cache;
  std::string key = Key(*this);
  // An entry can outlive its mesh: lock() then gives nullptr and the shape is generated again.
  if (auto it = cache.find(key); it != cache.end()) {
    if (auto mesh = it->second.lock()) return mesh;
  }
  std::shared_ptr<Mesh> mesh;
  // Box, ramp, sphere and height field are built without the axis; the other shapes are turned by
  // it.
  if (Is(shape, "box"))
    mesh = Shapes::Box(size);
  else if (Is(shape, "ramp"))
    mesh = Shapes::Ramp(size);
  else if (Is(shape, "cylinder"))
    mesh = Shapes::Cylinder(radius, height, segments, axis);
  else if (Is(shape, "capsule"))
    mesh = Shapes::Capsule(radius, height, segments, axis);
  else if (Is(shape, "cone"))
    mesh = Shapes::Cone(radius, height, segments, axis);
  else if (Is(shape, "sphere"))
    mesh = Shapes::Sphere(radius, segments);
  else if (Is(shape, "torus"))
    mesh = Shapes::Torus(radius, tubeRadius, segments, tubeSegments, axis);
  else if (Is(shape, "wheel"))
    mesh = Shapes::SpokedWheel(radius, tubeRadius, width, count, segments, axis);
  else if (Is(shape, "chainRing"))
    mesh = Shapes::ChainRing(radius, width, count, axis);
  else
    mesh = Shapes::HeightField(
        heights, resolution, size,
        palette == "snow" ? Shapes::GroundPalette::Snow : Shapes::GroundPalette::Grass);
  // Drop entries whose meshes are gone so the table does not grow with every level.
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  // Replaces a dead entry under the same key. Later callers with an equal description get this
  // very object, so editing its vertices would change it for all of them.
  cache[key] = mesh;
  return mesh;
}

}  // namespace spokes
