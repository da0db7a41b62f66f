#pragma once
// The engine's physics: owns the Bullet world and, in each fixed step, (1) teleports bodies and
// moves colliders whose transforms were changed by code, (2) steps the world once, (3) writes the
// bodies' poses back to their transforms, parents before children, and (4) delivers trigger and
// collision reports to the components of both objects involved. Headless and windowed runs alike.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace spokes {

class Collider;
class Component;
class ConfigurableJoint;
class Rigidbody;

class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The running engine's physics; logs an error naming the component when there is none.
  static PhysicsSystem* Require(const Component& asking);
  static PhysicsSystem* Current();  // null when no engine or no physics

  void OnPhysicsStep(float dt) override;
  // Step (1) on its own: code's changes to transforms and collider fields reach the world now.
  void SyncTransforms();

  PhysicsWorld& world() { return world_; }
  const PhysicsWorld& world() const { return world_; }

  const std::vector<Rigidbody*>& bodies() const { return bodies_; }  // the enabled ones

  // Registration, by the components' OnEnable and OnDisable.
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body, PhysicsBody* gone);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(ConfigurableJoint& joint);
  void Remove(ConfigurableJoint& joint);

 private:
  void WriteToTransforms();
  void DispatchReports();
  void ReattachColliders();
  void BuildPendingJoints();

  PhysicsWorld world_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<ConfigurableJoint*> joints_;
  std::vector<std::pair<int, Rigidbody*>>
      writeOrder_;                   // WriteToTransforms' list, kept between steps
  bool attachmentsChanged_ = false;  // a body came or went: colliders may belong elsewhere now
};

}  // namespace spokes
