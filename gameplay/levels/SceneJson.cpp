/*
 * Builds scene objects as ordered JSON values in small steps: Object makes the base with its pose,
 * and other functions add keys or append components and children to it. The box helpers combine
 * those steps. Because keys keep their insertion order, swapping two calls can change the text
 * written.
 */
#include "gameplay/levels/SceneJson.h"

#include <cmath>

namespace spokes::SceneJson {

double Round(double v) {
  double r = std::round(v * 10000.0) / 10000.0;
  return r == 0 ? 0.0 : r;  // never "-0"
}

Json Vec(const Vector3& v) {
  return Json::array({Round(v.x), Round(v.y), Round(v.z)});
}

Json Rgba(const Color& c) {
  return Json::array({Round(c.r), Round(c.g), Round(c.b), Round(c.a)});
}

Json Ref(const std::string& id) {
  return Json{{"ref", id}};
}

Json Object(const std::string& name, const Vector3& position, const Vector3& euler) {
  Json o = Json::object();
  o["name"] = name;
  o["position"] = Vec(position);
  // The rounded angles are tested, so a turn of 0.00003 degrees counts as none and does not add a
  // key of zeros.
  if (Round(euler.x) != 0 || Round(euler.y) != 0 || Round(euler.z) != 0) o["rotation"] = Vec(euler);
  return o;
}

void AddComponent(Json& object, const std::string& type, Json fields) {
  Json c = Json::object();
  c["type"] = type;
  if (!fields.empty()) c["fields"] = std::move(fields);
  // The first access creates a null value, which push_back turns into a list.
  object["components"].push_back(std::move(c));
}

// The child is stored by value, so finish it first; later changes to the caller's variable do not
// reach the parent.
void AddChild(Json& object, Json child) {
  object["children"].push_back(std::move(child));
}

void SetId(Json& object, const std::string& id) {
  object["id"] = id;
}
void SetTag(Json& object, const std::string& tag) {
  object["tag"] = tag;
}
void SetInactive(Json& object) {
  object["active"] = false;
}

Json BoxMesh(const Vector3& size) {
  return Json{{"shape", "box"}, {"size", Vec(size)}};
}

void AddRenderer(Json& object, Json mesh, const std::string& material, bool castShadows) {
  Json fields{{"mesh", std::move(mesh)}, {"material", material}};
  // Written only when false; a missing key stands for true.
  if (!castShadows) fields["castShadows"] = false;
  AddComponent(object, "MeshRenderer", std::move(fields));
}

Json SolidBox(const std::string& name, const Vector3& position, const Vector3& euler,
              const Vector3& size, const std::string& material) {
  Json o = Object(name, position, euler);
  AddComponent(o, "BoxCollider", {{"size", Vec(size)}, {"material", "Ground"}});
  AddRenderer(o, BoxMesh(size), material);
  return o;
}

Json VisualBox(const std::string& name, const Vector3& position, const Vector3& euler,
               const Vector3& size, const std::string& material) {
  Json o = Object(name, position, euler);
  o["scale"] = Vec(size);
  AddRenderer(o, BoxMesh({1, 1, 1}), material);
  return o;
}

Json TriggerBox(const std::string& name, const std::string& tag, const Vector3& position,
                float heading, const Vector3& size) {
  Json o = Object(name, position, {0, heading, 0});
  SetTag(o, tag);
  AddComponent(o, "BoxCollider",
               {{"isTrigger", true}, {"center", Vec({0, size.y / 2, 0})}, {"size", Vec(size)}});
  return o;
}

}  // namespace spokes::SceneJson
