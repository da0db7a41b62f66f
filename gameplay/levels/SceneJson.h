#pragma once
// Writing the objects of a scene document (the JSON the scene loader reads) from code: an object
// with its pose, components and children, and the few kinds of object levels are made of. Keys
// keep the order they are written in, and numbers are rounded, so a document always comes out
// the same, byte for byte.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/math/MathTypes.h"

namespace spokes::SceneJson {

using Json = nlohmann::ordered_json;

// Rounds to 1/10000: millimetres and hundredths of a degree are enough, and the text repeats.
double Round(double v);
Json Vec(const Vector3& v);
Json Rgba(const Color& c);
Json Ref(const std::string& id);

// {"name", "position", "rotation" [pitch, heading, roll]}; rotation left out when zero.
Json Object(const std::string& name, const Vector3& position, const Vector3& euler = {0, 0, 0});
void AddComponent(Json& object, const std::string& type, Json fields = Json::object());
void AddChild(Json& object, Json child);
void SetId(Json& object, const std::string& id);
void SetTag(Json& object, const std::string& tag);
void SetInactive(Json& object);

Json BoxMesh(const Vector3& size);
// A mesh renderer of `mesh` in `material`.
void AddRenderer(Json& object, Json mesh, const std::string& material, bool castShadows = true);
// Solid box: a collider of the ground's physics material and its drawn box.
Json SolidBox(const std::string& name, const Vector3& position, const Vector3& euler,
              const Vector3& size, const std::string& material);
// Drawn only: one unit box stretched to `size` by the object's scale, so that every such box of
// a level (the track's strips, gate posts, supports) is one mesh and each material's boxes one
// instanced draw. Nothing is to be parented under it (it would be stretched too).
Json VisualBox(const std::string& name, const Vector3& position, const Vector3& euler,
               const Vector3& size, const std::string& material);
// A trigger volume tagged `tag`: the object stands on the ground at `position` facing `heading`;
// the box of `size` rises from there (its centre is size.y / 2 up).
Json TriggerBox(const std::string& name, const std::string& tag, const Vector3& position,
                float heading, const Vector3& size);

}  // namespace spokes::SceneJson
