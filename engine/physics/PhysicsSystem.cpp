/*
 * Keeps the lists of live bodies, colliders and joints, and runs them through each fixed step. The
 * components appear here as plain pointers that the system does not own, so each must be removed
 * before it goes away. A step flows one way: component state into the world, the simulation, poses
 * back to the transforms, then hooks. Hooks run last and may destroy what later events refer to,
 * so events carry collider ids that are looked up again before use.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

namespace spokes {
namespace {
// Drops every occurrence of the item and keeps the others in order; an item that is not listed
// changes nothing.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Number of ancestors: 0 for a root, 2 for a grandchild.
int Depth(const Transform* t) {
  int depth = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
  return depth;
}

// Reports go to every component of the object, enabled or not, as long as the object is active:
// a disabled script can switch itself on in response.
template <class F>
void ToComponentsOf(GameObject* go, const char* hook, F&& call) {
  if (!go || !go->activeInHierarchy() || go->IsDestroyPending()) return;
  // The targets are gathered before the first call, because a hook may add or remove components
  // and so change the list being walked. Each reference is read again just before its own call.
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components()) targets.emplace_back(c.get());
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.get();
    if (!c || c->IsDestroyPending()) continue;
    RunHook(c, hook, [&] { call(*c); });
  }
}

// The collider's own object and, when it is a part of a body on another object, that object.
template <class F>
void ToBothObjects(Collider& self, const char* hook, F&& call) {
  GameObject* own = self.gameObject();
  Rigidbody* body = self.attachedRigidbody();
  ToComponentsOf(own, hook, call);
  if (body && body->gameObject() != own) ToComponentsOf(body->gameObject(), hook, call);
}

// Describes a contact from the receiver's side, with `other` as the counterpart. The points are
// copied, so flipping them leaves the event's own list intact for the second receiver.
Collision CollisionFor(const Collider& other, const std::vector<ContactPoint>& points,
                       bool flipNormals, const Vector3& relativeVelocity) {
  Collision c;
  c.collider = const_cast<Collider*>(&other);
  c.rigidbody = other.attachedRigidbody();
  c.gameObject = other.gameObject();
  c.transform = c.rigidbody ? c.rigidbody->transform() : other.transform();
  c.contacts = points;
  if (flipNormals)
    for (ContactPoint& p : c.contacts) p.normal = -p.normal;
  c.relativeVelocity = relativeVelocity;
  return c;
}
}  // namespace

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
}

// Still returns null after logging, so the caller has to check the result.
PhysicsSystem* PhysicsSystem::Require(const Component& asking) {
  PhysicsSystem* system = Current();
  if (!system)
    Log::Error("{} on '{}' has no physics: the engine runs without a PhysicsSystem",
               asking.TypeName(), asking.gameObject() ? asking.gameObject()->name : "?");
  return system;
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsSystem::Add(Rigidbody& body) {
  bodies_.push_back(&body);
  // Colliders below it that are already live become parts of it now, not at the next step, so a
  // ray cast made before then already sees the body.
  for (Collider* c : body.gameObject()->GetComponentsInChildren<Collider>())
    if (c->system_ == this) c->Attach();
  // A joint may have been waiting for this body, so the unbuilt ones get another try at once.
  BuildPendingJoints();
}

void PhysicsSystem::Remove(Rigidbody& body, PhysicsBody* gone) {
  Erase(bodies_, &body);
  // Must come before the two loops: it detaches the body's joints, which the null test below
  // relies on, and turns its colliders into static geometry where they stand. `gone` is dangling
  // from here on.
  world_.DestroyBody(gone);
  for (ConfigurableJoint* j : joints_)
    if (j->joint_ && !j->joint_->body()) j->Unbuild();
  // Only colliders that belonged to this body look for a new owner; those below it that are parts
  // of another body are left alone.
  for (Collider* c : body.gameObject()->GetComponentsInChildren<Collider>())
    if (c->system_ == this && c->attached_ == &body) c->Attach();
}

void PhysicsSystem::Add(Collider& collider) {
  colliders_.push_back(&collider);
}
void PhysicsSystem::Remove(Collider& collider) {
  Erase(colliders_, &collider);
}
void PhysicsSystem::Add(ConfigurableJoint& joint) {
  // Only listed here. While `joint_` is null, each added body and each sync tries to build it.
  joints_.push_back(&joint);
}
void PhysicsSystem::Remove(ConfigurableJoint& joint) {
  Erase(joints_, &joint);
}

void PhysicsSystem::BuildPendingJoints() {
  for (ConfigurableJoint* j : joints_)
    if (!j->joint_) j->TryBuild();
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsSystem::OnPhysicsStep(float dt) {
  // Writing poses before dispatching lets hooks read the positions of this step. Transforms that
  // hooks change reach the world at the next sync.
  SyncTransforms();
  world_.Step(dt);
  WriteToTransforms();
  DispatchReports();
}

void PhysicsSystem::SyncTransforms() {
  BuildPendingJoints();
  for (Rigidbody* b : bodies_) b->SyncFromTransform();
  for (Collider* c : colliders_) c->Sync();
}

void PhysicsSystem::WriteToTransforms() {
  // Parents first: writing a parent moves its children's transforms along with it.
  std::vector<std::pair<int, Rigidbody*>>& order = writeOrder_;
  order.clear();
  for (Rigidbody* b : bodies_) order.emplace_back(Depth(b->transform()), b);
  // Depths 2, 0, 1 are written as 0, 1, 2; a child written before its parent would be carried off
  // its pose. Equal depths keep registration order.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, b] : order) b->WriteToTransform();
}

void PhysicsSystem::DispatchReports() {
  // The world's list is copied: a report may switch colliders off, which changes the world.
  std::vector<ContactEvent> events = world_.events();
  for (const ContactEvent& e : events) {
    auto colliderOf = [&](uint64_t id) -> Collider* {
      // Ids are never reused, so a collider destroyed by an earlier hook gives null here, not a
      // newer one. The cast requires every collider in this world to have been created with its
      // Collider as user pointer.
      PhysicsCollider* pc = world_.FindCollider(id);
      return pc ? static_cast<Collider*>(pc->user()) : nullptr;
    };
    Collider* a = colliderOf(e.a);
    Collider* b = colliderOf(e.b);
    if (!a || !b) continue;
    auto stillLive = [&](uint64_t id) { return world_.FindCollider(id) != nullptr; };
    switch (e.type) {
      case ContactEventType::TriggerEnter:
        ToBothObjects(*a, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*b); });
        // The first side's hooks may have destroyed either collider, and the second side's report
        // needs both.
        if (stillLive(e.b) && stillLive(e.a))
          ToBothObjects(*b, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*a); });
        break;
      case ContactEventType::TriggerExit:
        ToBothObjects(*a, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*b); });
        if (stillLive(e.b) && stillLive(e.a))
          ToBothObjects(*b, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*a); });
        break;
      case ContactEventType::CollisionEnter:
      case ContactEventType::CollisionExit: {
        bool enter = e.type == ContactEventType::CollisionEnter;
        const char* hook = enter ? "OnCollisionEnter" : "OnCollisionExit";
        // Exit events carry no points and zero velocities, so an exit report has empty contacts
        // and no relative velocity.
        Collision forA = CollisionFor(*b, e.points, false, e.velocityB - e.velocityA);
        ToBothObjects(*a, hook, [&](Component& c) {
          enter ? c.OnCollisionEnter(forA) : c.OnCollisionExit(forA);
        });
        if (!stillLive(e.b) || !stillLive(e.a)) break;
        // Stored normals point towards a, so they are flipped to point towards b, the receiver
        // now. The velocity is again the other's minus the receiver's: with a moving at 3 along x
        // and b at rest, a was told -3 and b is told 3.
        Collision forB = CollisionFor(*a, e.points, true, e.velocityA - e.velocityB);
        ToBothObjects(*b, hook, [&](Component& c) {
          enter ? c.OnCollisionEnter(forB) : c.OnCollisionExit(forB);
        });
        break;
      }
    }
  }
}

}  // namespace spokes
