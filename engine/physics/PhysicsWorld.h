#pragma once
// The Bullet world behind the game's physics: creates and owns bodies, colliders and joints,
// advances by one Bullet step per call (no sub-stepping), answers ray casts, and after each step
// lists which collider pairs started or stopped touching.
//
// Sections: creation and removal · stepping · ray casts · contact events.
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsCollider.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/RaycastVehicle.h"

namespace spokes {

struct RayHitInfo {
  float distance = 0;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};
  PhysicsCollider* collider = nullptr;
};

struct RayQueryFilter {
  bool hitTriggers = false;
  const PhysicsBody* ignoreBody = nullptr;       // with every body jointed to it
  std::vector<const PhysicsBody*> ignoreBodies;  // just these
};

// Running totals since the world was made, for benchmarks: divide by `steps` for per-step figures.
struct PhysicsWorldTotals {
  uint64_t steps = 0;
  uint64_t bodies = 0, awakeBodies = 0;  // rigid bodies in the world at each step, awake ones
  uint64_t collisionObjects = 0;         // Bullet objects of every kind, static ones included
  uint64_t overlappingPairs = 0;         // pairs whose bounds overlapped after the step
  uint64_t manifolds = 0, contactPoints = 0;
  uint64_t rayCasts = 0;  // Raycast and RaycastAll calls, wheel rays included
};

enum class ContactEventType { TriggerExit, TriggerEnter, CollisionExit, CollisionEnter };

// A pair of colliders that began or stopped touching during the last step. a has the lower id.
struct ContactEvent {
  ContactEventType type;
  uint64_t a = 0, b = 0;
  std::vector<ContactPoint> points;                // enter only; normals point from b towards a
  Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};  // of the bodies as the step began
};

class PhysicsWorld {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // A solid pair counts as touching while its closest points are nearer than this.
  static constexpr float kContactOffset = 0.01f;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- creation and removal. Pointers stay valid until destroyed or the world goes.
  PhysicsBody* CreateBody(const BodySettings& settings, const Vector3& position,
                          const Quaternion& rotation, void* user = nullptr);
  // Its colliders stay where they are as static geometry; its joints stop acting.
  void DestroyBody(PhysicsBody* body);
  // position/rotation are in the body object's axes when body is given, else world. Returns
  // null when the shape cannot be built (ValidateShape says why).
  PhysicsCollider* CreateCollider(const ColliderSettings& settings, PhysicsBody* body,
                                  const Vector3& position, const Quaternion& rotation,
                                  void* user = nullptr);
  void DestroyCollider(PhysicsCollider* collider);
  // Anchors at the bodies' current poses. connected = null joins the body to the world.
  PhysicsJoint* CreateJoint(PhysicsBody& body, PhysicsBody* connected,
                            const JointSettings& settings, void* user = nullptr);
  void DestroyJoint(PhysicsJoint* joint);
  PhysicsCollider* FindCollider(uint64_t id) const;  // null once destroyed
  // Ray-cast wheels on `body`, updated in every step until destroyed or the body goes.
  RaycastVehicle* CreateVehicle(PhysicsBody& body);
  void DestroyVehicle(RaycastVehicle* vehicle);

  // --- stepping
  void Step(float dt);
  Vector3 gravity() const;
  void SetGravity(const Vector3& g);
  int solverIterations() const { return solverIterations_; }  // used by the last step
  const PhysicsWorldTotals& totals() const { return totals_; }

  // --- ray casts. direction need not be normalised; maxDistance may be kInfinity. Boxes are
  // hit exactly; a ray that starts inside a shape does not hit that shape.
  bool Raycast(const Vector3& origin, const Vector3& direction, RayHitInfo& hit,
               float maxDistance = kInfinity, const RayQueryFilter& filter = {}) const;
  // Every collider on the ray, nearest first, one hit per collider.
  std::vector<RayHitInfo> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance = kInfinity,
                                     const RayQueryFilter& filter = {}) const;

  // --- contact events of the last step: trigger exits, trigger enters, collision exits,
  // collision enters, each group in pair order.
  const std::vector<ContactEvent>& events() const { return events_; }

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  friend class PhysicsBody;
  friend class PhysicsCollider;
  friend class PhysicsJoint;
  friend class RaycastVehicle;
  friend class RayNeighbourhood;

  void TrackContacts();
  void CountStep();
  void ForgetPairsOf(uint64_t colliderId);

  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;
  std::vector<std::unique_ptr<PhysicsCollider>> colliders_;
  std::vector<std::unique_ptr<PhysicsJoint>> joints_;
  std::vector<std::unique_ptr<RaycastVehicle>> vehicles_;
  std::unordered_map<uint64_t, PhysicsCollider*> colliderById_;
  uint64_t nextColliderId_ = 1;
  int solverIterations_ = 10;
  mutable PhysicsWorldTotals totals_;
  struct TouchingPair {
    std::pair<uint64_t, uint64_t> key;
    bool trigger = false;
  };
  struct ContactSample {
    std::pair<uint64_t, uint64_t> key;
    bool trigger = false;
    size_t order = 0;  // place in Bullet's listing
    Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    ContactPoint point;
  };
  // Pairs touching after the last step, in pair order.
  std::vector<TouchingPair> touching_;
  std::vector<ContactEvent> events_;
  // Working lists of TrackContacts, kept between steps so a step allocates nothing for them.
  std::vector<ContactSample> contactSamples_;
  std::vector<TouchingPair> touchingNow_;
  std::vector<size_t> firstSampleOfPair_;
};

}  // namespace spokes
