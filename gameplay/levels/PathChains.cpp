/*
 * Walks the object tree of a built level document and checks each path it meets, adding a message
 * to the caller's list for each broken rule. The recursive search makes one checker per path
 * object. That checker gathers the child ids first, because a node's links are compared with its
 * neighbours' ids, and then goes round the nodes. A failure does not stop the walk, so one call
 * can report on several paths.
 */
#include "gameplay/levels/PathChains.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathTypes.h"

namespace spokes {

using SceneJson::Json;

namespace {

constexpr float kFacingTolerance = 2;  // degrees between a node's forward and its next node

// The result points into the document itself, so it is valid only while the document stays
// unchanged.
const Json* ComponentOf(const Json& object, const char* type) {
  if (!object.contains("components") || !object["components"].is_array()) return nullptr;
  for (const Json& c : object["components"])
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

// The id a reference field names, or "" when the field is missing or no reference.
std::string RefId(const Json& component, const char* field) {
  if (!component.contains("fields")) return "";
  const Json& fields = component["fields"];
  if (!fields.is_object() || !fields.contains(field)) return "";
  const Json& ref = fields[field];
  if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) return "";
  return ref["ref"].get<std::string>();
}

// A missing or malformed vector reads as zero. That suits rotation, a key SceneJson's Object
// leaves out when the angles round to zero.
Vector3 ReadVec(const Json& object, const char* key) {
  if (!object.contains(key) || !object[key].is_array() || object[key].size() != 3) return {0, 0, 0};
  const Json& v = object[key];
  auto num = [](const Json& x) { return x.is_number() ? x.get<float>() : 0.0f; };
  return {num(v[0]), num(v[1]), num(v[2])};
}

// Forward of an object turned by Euler angles (pitch, heading, roll) in degrees.
Vector3 ForwardOf(const Vector3& euler) {
  const float p = euler.x * 3.14159265f / 180, h = euler.y * 3.14159265f / 180;
  // Heading 90 with no pitch gives (1, 0, 0), and a positive pitch points down. Roll is not used,
  // because turning about the forward axis leaves that axis where it is.
  return {std::sin(h) * std::cos(p), -std::sin(p), std::cos(h) * std::cos(p)};
}

class ChainCheck {
 public:
  ChainCheck(const Json& path, const std::string& where, std::vector<std::string>& errors)
      : path_(path), errors_(errors) {
    prefix_ = where + ": path \"" + path.value("name", "") + "\"";
  }

  void Run() {
    const Json empty = Json::array();
    const Json& children = path_.contains("children") ? path_["children"] : empty;
    const size_t n = children.is_array() ? children.size() : 0;
    if (n < 2) {
      Fail("",
           "a path needs two or more nodes to close its chain (it has " + std::to_string(n) + ")");
      return;
    }
    std::vector<std::string> ids(n);
    for (size_t i = 0; i < n; ++i) {
      ids[i] = children[i].value("id", "");
      const std::string name = children[i].value("name", "");
      if (name != std::to_string(i + 1))
        Fail(name, "child " + std::to_string(i + 1) + " is named \"" + name + "\", not \"" +
                       std::to_string(i + 1) + "\"");
    }
    const Json* path = ComponentOf(path_, "AIPath");
    const std::string first = path ? RefId(*path, "firstNode") : "";
    bool firstFound = false;
    // Empty ids are skipped because RefId also gives an empty string for a missing reference;
    // otherwise an absent firstNode would match a node that has no id.
    for (const std::string& id : ids) firstFound = firstFound || (!id.empty() && id == first);
    if (!firstFound) Fail("", "firstNode is not one of the path's nodes");

    for (size_t i = 0; i < n; ++i) {
      const std::string name = children[i].value("name", "");
      const Json* node = ComponentOf(children[i], "AINode");
      if (!node) {
        Fail(name, "has no AINode");
        continue;
      }
      if (ids[i].empty()) Fail(name, "has no id the chain can refer to");
      // Adding n before taking 1 keeps the unsigned index from wrapping below zero. With 4 nodes,
      // i = 0 gives previous 3 and i = 3 gives next 0.
      const size_t next = (i + 1) % n, previous = (i + n - 1) % n;
      if (RefId(*node, "nextNode") != ids[next] || ids[next].empty())
        Fail(name, "nextNode must be node \"" + std::to_string(next + 1) + "\"" +
                       (next == 0 ? " (the chain is closed)" : ""));
      if (RefId(*node, "previousNode") != ids[previous] || ids[previous].empty())
        Fail(name, "previousNode must be node \"" + std::to_string(previous + 1) + "\"" +
                       (previous + 1 == n ? " (the chain is closed)" : ""));
      const Vector3 to = ReadVec(children[next], "position") - ReadVec(children[i], "position");
      const float length = glm::length(to);
      // Nodes at practically the same spot have no direction between them, so the cosine is set to
      // 1 and the facing test passes.
      const float cosine =
          length > 1e-4f ? glm::dot(ForwardOf(ReadVec(children[i], "rotation")), to / length) : 1;
      // A larger angle has a smaller cosine, so a value below cos(2 degrees), about 0.9994, means
      // more than 2 degrees off. The clamp keeps a rounding excess such as -1.0000001 out of acos.
      if (cosine < std::cos(kFacingTolerance * 3.14159265f / 180))
        Fail(name, "does not face its nextNode (off by " +
                       std::to_string(static_cast<int>(std::round(
                           std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180 / 3.14159265f))) +
                       " degrees)");
    }
  }

  bool failed() const { return failed_; }

 private:
  void Fail(const std::string& node, const std::string& what) {
    errors_.push_back(prefix_ + (node.empty() ? "" : ", node \"" + node + "\"") + ": " + what);
    failed_ = true;
  }

  const Json& path_;
  std::vector<std::string>& errors_;
  std::string prefix_;
  bool failed_ = false;
};

bool CheckAll(const Json& objects, const std::string& where, std::vector<std::string>& errors) {
  bool ok = true;
  if (!objects.is_array()) return ok;
  for (const Json& o : objects) {
    if (!o.is_object()) continue;
    if (ComponentOf(o, "AIPath")) {
      ChainCheck check(o, where, errors);
      check.Run();
      ok = ok && !check.failed();
      continue;  // a path's children are its nodes
    }
    // The recursive call stands left of && so that it runs even when ok is already false; the
    // other way round, later paths would go unreported.
    if (o.contains("children")) ok = CheckAll(o["children"], where, errors) && ok;
  }
  return ok;
}

}  // namespace

bool CheckPathChains(const Json& objects, const std::string& where,
                     std::vector<std::string>& errors) {
  return CheckAll(objects, where, errors);
}

}  // namespace spokes
