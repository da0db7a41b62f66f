#pragma once
// A scene owns its game objects. Kinds: ordinary scenes (loaded from files or made in code), the
// persistent scene of objects that survive scene changes, and the template store, whose objects
// are never awake (templates that Instantiate copies).
#include <memory>
#include <string>
#include <vector>

namespace spokes {

class GameObject;
class Transform;

class Scene {
 public:
  enum class Kind { Ordinary, Persistent, Templates };

  Scene(std::string name, Kind kind, int handle)
      : name_(std::move(name)), kind_(kind), handle_(handle) {}
  ~Scene();

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  int handle() const { return handle_; }
  bool isLive() const { return kind_ != Kind::Templates; }  // its components get hooks
  bool isLoaded() const { return loaded_; }

  const std::vector<Transform*>& roots() const { return roots_; }
  std::vector<Transform*>& rootsMutable() { return roots_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  size_t objectCount() const { return objects_.size(); }

  GameObject* NewObject(const std::string& name);       // a root object owned by this scene
  std::unique_ptr<GameObject> Release(GameObject& go);  // gives up ownership (not the hierarchy)
  void Adopt(std::unique_ptr<GameObject> go);
  // Moves go and its descendants from one scene's ownership to another's (roots untouched).
  static void MoveSubtree(GameObject& go, Scene& from, Scene& to);

 private:
  friend class Engine;
  std::string name_;
  Kind kind_;
  int handle_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
};

}  // namespace spokes
