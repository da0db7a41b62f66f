/*
 * Builds small scenes in a PhysicsWorld and checks how bodies move, which contact events they
 * raise and what ray casts find. Each test makes its own world, so nothing carries over between
 * them. Time advances in fixed steps, and a step's events are read before the next Step replaces
 * them. Expected numbers are worked out from the geometry, such as a ball's centre resting one
 * radius above a surface. The last test instead compares a whole scene with a second run of
 * itself.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace spokes {
namespace {

constexpr float kDt = 0.02f;

// `top` is the height of the upper face. The box is 1 m thick, so its centre goes half a metre
// lower: top = 2 puts the centre at 1.5.
PhysicsCollider* Ground(PhysicsWorld& world, float top = 0) {
  return world.CreateCollider({ShapeDesc::Box({40, 1, 40})}, nullptr, {0, top - 0.5f, 0},
                              kIdentity);
}

// The sphere sits at the body's origin, so the body's position is also the ball's centre.
// `collider` may be null and is written only when given.
PhysicsBody* Ball(PhysicsWorld& world, Vector3 at, float radius = 0.5f,
                  PhysicsCollider** collider = nullptr) {
  PhysicsBody* body = world.CreateBody({}, at, kIdentity);
  PhysicsCollider* c =
      world.CreateCollider({ShapeDesc::Sphere(radius)}, body, {0, 0, 0}, kIdentity);
  if (collider) *collider = c;
  return body;
}

// Returns all events of the first step that has one of `type`, so a size check of 1 also proves
// that nothing else happened in that step. The result is empty when `steps` run out, which is why
// callers assert the size before indexing. The world stays at the step reached, so a second call
// carries on from there.
std::vector<ContactEvent> StepUntilEvent(PhysicsWorld& world, ContactEventType type, int steps) {
  for (int i = 0; i < steps; ++i) {
    world.Step(kDt);
    for (const ContactEvent& e : world.events())
      if (e.type == type) return world.events();
  }
  return {};
}

TEST(PhysicsWorld, BallFallingOnABoxComesToRestOnItsTop) {
  PhysicsWorld world;
  Ground(world, 1.0f);
  PhysicsBody* ball = Ball(world, {0, 5, 0});
  // 200 steps are 4 s. The fall of 3.5 m takes about 0.85 s, and the rest is time to settle.
  for (int i = 0; i < 200; ++i) world.Step(kDt);
  EXPECT_NEAR(ball->position().y, 1.5f, 0.02f);
  EXPECT_NEAR(glm::length(ball->velocity()), 0, 0.05f);
}

TEST(PhysicsWorld, CollisionEnterCarriesContactsNormalAndVelocitiesThenExitFollows) {
  PhysicsWorld world;
  PhysicsCollider* ground = Ground(world);
  PhysicsCollider* ballCollider;
  PhysicsBody* ball = Ball(world, {0, 3, 0}, 0.5f, &ballCollider);
  auto events = StepUntilEvent(world, ContactEventType::CollisionEnter, 100);
  ASSERT_EQ(events.size(), 1u);
  const ContactEvent& e = events[0];
  EXPECT_EQ(e.a, ground->id());  // the ground was made first
  EXPECT_EQ(e.b, ballCollider->id());
  ASSERT_FALSE(e.points.empty());
  EXPECT_NEAR(e.points[0].point.y, 0, 0.08f);
  EXPECT_NEAR(e.points[0].normal.y, -1, 1e-3f);  // points from the ball towards the ground
  // A fall of 2.5 m ends at about 7 m/s, so a value below -5 shows that the event carries the
  // speed before the impact, not what the contact left of it.
  EXPECT_LT(e.velocityB.y, -5);
  EXPECT_EQ(e.velocityA, Vector3(0, 0, 0));

  // Enter is raised once per touch; a contact that merely lasts must stay silent.
  for (int i = 0; i < 20; ++i) {
    world.Step(kDt);
    EXPECT_TRUE(world.events().empty()) << "resting contact reported again at step " << i;
  }
  // The jump parts the pair without any movement in between, and the next step still has to report
  // the exit.
  ball->Teleport({0, 10, 0}, kIdentity);
  world.Step(kDt);
  ASSERT_EQ(world.events().size(), 1u);
  EXPECT_EQ(world.events()[0].type, ContactEventType::CollisionExit);
  EXPECT_TRUE(world.events()[0].points.empty());
}

TEST(PhysicsWorld, TriggerReportsEnterAndExitAndDoesNotStopTheBody) {
  PhysicsWorld world;
  // Without gravity, only the trigger could change the ball's velocity.
  world.SetGravity({0, 0, 0});
  ColliderSettings volume{ShapeDesc::Box({2, 2, 2}), true};
  PhysicsCollider* trigger = world.CreateCollider(volume, nullptr, {0, 0, 0}, kIdentity);
  PhysicsBody* ball = Ball(world, {-3, 0, 0});
  ball->SetVelocity({10, 0, 0});
  // The ball's front starts 1.5 m from the volume and moves 0.2 m a step, so it enters after about
  // 8 steps and is out again after about 23.
  auto enter = StepUntilEvent(world, ContactEventType::TriggerEnter, 50);
  ASSERT_EQ(enter.size(), 1u);
  EXPECT_EQ(enter[0].a, trigger->id());
  auto exit = StepUntilEvent(world, ContactEventType::TriggerExit, 50);
  ASSERT_EQ(exit.size(), 1u);
  // The ball is clear of the volume once its centre is past the face at 1 by its radius of 0.5.
  EXPECT_GT(ball->position().x, 1.5f);
  EXPECT_NEAR(ball->velocity().x, 10, 1e-3f);
}

TEST(PhysicsWorld, TriggerOnABodyMeetsStaticGeometryButNotItsOwnBody) {
  PhysicsWorld world;
  PhysicsCollider* ground = Ground(world);
  PhysicsBody* body = world.CreateBody({}, {0, 2, 0}, kIdentity);
  world.CreateCollider({ShapeDesc::Sphere(0.5f)}, body, {0, 0, 0}, kIdentity);
  // The sensor reaches from 2.5 m below the body to 0.5 m above it. It therefore overlaps the
  // ground and its own body's sphere from the start, and the single event expected below must be
  // the one with the ground.
  ColliderSettings sensor{ShapeDesc::Box({1, 3, 1}), true};
  PhysicsCollider* feet = world.CreateCollider(sensor, body, {0, -1, 0}, kIdentity);
  std::vector<ContactEvent> triggers;
  for (int i = 0; i < 100; ++i) {
    world.Step(kDt);
    for (const ContactEvent& e : world.events())
      if (e.type == ContactEventType::TriggerEnter) triggers.push_back(e);
  }
  ASSERT_EQ(triggers.size(), 1u);
  EXPECT_EQ(triggers[0].a, ground->id());
  EXPECT_EQ(triggers[0].b, feet->id());
  Vector3 lo, hi;
  feet->GetBounds(lo, hi);
  EXPECT_NEAR((lo.y + hi.y) * 0.5f, body->position().y - 1, 1e-4f);  // it follows its body
}

TEST(PhysicsWorld, ExitsAreReportedBeforeEntersOfTheSameStep) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  ColliderSettings volume{ShapeDesc::Box({2, 2, 2}), true};
  world.CreateCollider(volume, nullptr, {0, 0, 0}, kIdentity);
  PhysicsCollider* second = world.CreateCollider(volume, nullptr, {10, 0, 0}, kIdentity);
  PhysicsBody* ball = Ball(world, {0, 0, 0});
  world.Step(kDt);
  // One step now sees the ball both gone from the first volume and inside the second, so both
  // events fall into the same list.
  ball->Teleport({10, 0, 0}, kIdentity);
  world.Step(kDt);
  ASSERT_EQ(world.events().size(), 2u);
  EXPECT_EQ(world.events()[0].type, ContactEventType::TriggerExit);
  EXPECT_EQ(world.events()[1].type, ContactEventType::TriggerEnter);
  EXPECT_EQ(world.events()[1].a, second->id());
}

TEST(PhysicsWorld, DestroyedColliderLeavesNoStaleEventsOrLookups) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  ColliderSettings volume{ShapeDesc::Box({2, 2, 2}), true};
  PhysicsCollider* trigger = world.CreateCollider(volume, nullptr, {0, 0, 0}, kIdentity);
  // Read the id now: the pointer must not be used once the collider is destroyed.
  uint64_t id = trigger->id();
  Ball(world, {0, 0, 0});
  world.Step(kDt);
  ASSERT_EQ(world.events().size(), 1u);
  world.DestroyCollider(trigger);
  EXPECT_EQ(world.FindCollider(id), nullptr);
  // The pair was touching when the trigger went away, yet no exit is reported for it. Code that
  // counts overlaps has to handle destroyed colliders itself.
  world.Step(kDt);
  EXPECT_TRUE(world.events().empty());
}

TEST(PhysicsWorld, RaycastReportsDistancePointNormalAndCollider) {
  PhysicsWorld world;
  PhysicsCollider* ground = Ground(world, 2.0f);
  RayHitInfo hit;
  // The direction is 3 long, but the distance is in metres along the ray: 10 - 2 = 8. No Step has
  // run, so a new collider must be visible to rays at once.
  ASSERT_TRUE(world.Raycast({1, 10, 1}, {0, -3, 0}, hit));
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
  EXPECT_NEAR(glm::distance(hit.point, Vector3(1, 2, 1)), 0, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_EQ(hit.collider, ground);
  // The top is 8 m away, just out of reach of 7.9.
  EXPECT_FALSE(world.Raycast({1, 10, 1}, {0, -1, 0}, hit, 7.9f));
  EXPECT_FALSE(world.Raycast({1, 10, 1}, {0, 1, 0}, hit));
  // A zero direction cannot be normalised; it counts as a miss.
  EXPECT_FALSE(world.Raycast({1, 10, 1}, {0, 0, 0}, hit));
}

TEST(PhysicsWorld, UnlimitedRayReachesFarGeometryPrecisely) {
  PhysicsWorld world;
  // The top lies at -1500, which is 1500.25 below the ray's start.
  world.CreateCollider({ShapeDesc::Box({10, 1, 10})}, nullptr, {0, -1500.5f, 0}, kIdentity);
  RayHitInfo hit;
  ASSERT_TRUE(world.Raycast({0, 0.25f, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 1500.25f, 1e-2f);
}

TEST(PhysicsWorld, RaycastSkipsTriggersAndIgnoredBodiesWithTheirJointPartners) {
  // Along the ray from above lie the trigger (top at 3.5), the frame (1.6), the wheel (1.1) and
  // the ground (0).
  PhysicsWorld world;
  PhysicsCollider* ground = Ground(world);
  ColliderSettings volume{ShapeDesc::Box({4, 1, 4}), true};
  PhysicsCollider* trigger = world.CreateCollider(volume, nullptr, {0, 3, 0}, kIdentity);
  PhysicsBody* frame = world.CreateBody({}, {0, 1.5f, 0}, kIdentity);
  PhysicsCollider* frameBox =
      world.CreateCollider({ShapeDesc::Box({1, 0.2f, 1})}, frame, {0, 0, 0}, kIdentity);
  PhysicsBody* wheel = Ball(world, {0, 0.8f, 0}, 0.3f);
  world.CreateJoint(*wheel, frame, {});

  RayHitInfo hit;
  ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, frameBox);
  RayQueryFilter triggers;
  triggers.hitTriggers = true;
  ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, PhysicsWorld::kInfinity, triggers));
  EXPECT_EQ(hit.collider, trigger);

  RayQueryFilter own;
  own.ignoreBody = frame;  // the wheel is jointed to it
  ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, PhysicsWorld::kInfinity, own));
  EXPECT_EQ(hit.collider, ground);
  RayQueryFilter justFrame;
  // Unlike ignoreBody, this list covers just the bodies named in it, so the jointed wheel is hit.
  justFrame.ignoreBodies = {frame};
  ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, PhysicsWorld::kInfinity, justFrame));
  EXPECT_EQ(hit.collider->body(), wheel);

  auto all = world.RaycastAll({0, 5, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, triggers);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].collider, trigger);
  EXPECT_EQ(all[1].collider, frameBox);
  EXPECT_EQ(all[3].collider, ground);
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].distance, all[i].distance);
}

TEST(PhysicsWorld, HeightFieldStartsAtItsObjectCornerAndFollowsItsHeights) {
  PhysicsWorld world;
  // 3 x 3 samples over 10 x 10 m, rising along x from 0 to 4 m.
  auto field = std::make_shared<HeightFieldData>();
  field->resolution = 3;
  field->size = {10, 4, 10};
  // Heights are fractions of size.y with x running fastest: 0.5 at the middle sample gives 0.5 * 4
  // = 2 m.
  field->heights = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
  world.CreateCollider({ShapeDesc::Terrain(field)}, nullptr, {100, 20, 200}, kIdentity);
  struct Case {
    float x, z, height;
  };
  // The case at x = 7.5, z = 2 tells the axes apart: 0.75 * 4 = 3, while swapped axes would give
  // 0.8.
  const Case cases[] = {{1, 1, 0.4f}, {5, 5, 2}, {7.5f, 2, 3}, {9.9f, 9.9f, 3.96f}};
  for (const Case& c : cases) {
    RayHitInfo hit;
    ASSERT_TRUE(world.Raycast({100 + c.x, 50, 200 + c.z}, {0, -1, 0}, hit)) << c.x;
    EXPECT_NEAR(hit.point.y, 20 + c.height, 1e-3f) << c.x << "," << c.z;
  }
  RayHitInfo miss;
  // The field begins at x = 100, so a ray 1 m before that must miss.
  EXPECT_FALSE(world.Raycast({99, 50, 205}, {0, -1, 0}, miss));
}

TEST(PhysicsWorld, TriangleMeshIsSolidGround) {
  PhysicsWorld world;
  auto ramp = std::make_shared<TriangleMeshData>();
  ramp->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  ramp->indices = {0, 2, 1, 0, 3, 2};
  world.CreateCollider({ShapeDesc::Mesh(ramp, {2, 1, 2})}, nullptr, {0, 1, 0}, kIdentity);
  PhysicsBody* ball = Ball(world, {8, 4, 8});  // inside only because of the scale
  for (int i = 0; i < 150; ++i) world.Step(kDt);
  EXPECT_NEAR(ball->position().y, 1.5f, 0.03f);
}

// The top belongs at half the thickness, 0.01. A collision margin added to the box would exceed
// the tolerance of 1 mm.
TEST(PhysicsWorld, ThinBoxKeepsItsThickness) {
  PhysicsWorld world;
  world.CreateCollider({ShapeDesc::Box({10, 0.02f, 10})}, nullptr, {0, 0, 0}, kIdentity);
  RayHitInfo hit;
  ASSERT_TRUE(world.Raycast({0, 1, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.01f, 1e-3f);
}

TEST(PhysicsWorld, BouncinessIsCombinedFromBothMaterials) {
  auto bouncy = std::make_shared<SurfaceMaterial>();
  bouncy->bounciness = 1;
  // Maximum outranks the other modes, so the ball's bounciness of 1 counts whatever the ground's
  // mode is.
  bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
  float peak[2];
  for (int run = 0; run < 2; ++run) {
    PhysicsWorld world;
    Ground(world);
    PhysicsBody* ball = world.CreateBody({}, {0, 3, 0}, kIdentity);
    ColliderSettings s{ShapeDesc::Sphere(0.5f)};
    if (run == 1) s.material = bouncy;
    world.CreateCollider(s, ball, {0, 0, 0}, kIdentity);
    bool landed = false;
    peak[run] = 0;
    for (int i = 0; i < 150; ++i) {
      world.Step(kDt);
      // Heights count only after the first contact, or the drop height of 3 would be taken for the
      // peak.
      if (!world.events().empty()) landed = true;
      if (landed) peak[run] = std::max(peak[run], ball->position().y);
    }
  }
  EXPECT_LT(peak[0], 0.7f);
  EXPECT_GT(peak[1], 2.0f);
}

TEST(PhysicsWorld, FrictionWrittenToAMaterialActsOnTheNextSteps) {
  PhysicsWorld world;
  auto ground = std::make_shared<SurfaceMaterial>();
  // Minimum lets the low values written to the ground below decide over the block's own friction.
  ground->frictionCombine = PhysicMaterialCombine::Minimum;
  world.CreateCollider({ShapeDesc::Box({200, 1, 20}), false, ground}, nullptr, {0, -0.5f, 0},
                       kIdentity);
  PhysicsBody* block = world.CreateBody({}, {0, 0.5f, 0}, kIdentity);
  world.CreateCollider({ShapeDesc::Box({1, 1, 1})}, block, {0, 0, 0}, kIdentity);
  for (int i = 0; i < 10; ++i) world.Step(kDt);

  // Sliding friction slows a block by friction times g, whatever its mass. The step after the push
  // is left out of the measurement. At 0.2 the ten measured steps take about 0.4 m/s off, so the
  // block is still sliding at the end.
  auto decelerationWith = [&](float dynamicFriction) {
    ground->staticFriction = 1;
    ground->dynamicFriction = dynamicFriction;
    block->SetVelocity({8, 0, 0});
    world.Step(kDt);
    float before = block->velocity().x;
    for (int i = 0; i < 10; ++i) world.Step(kDt);
    return (before - block->velocity().x) / (10 * kDt);
  };
  EXPECT_NEAR(decelerationWith(0.2f), 0.2f * 9.81f, 0.3f);
  EXPECT_NEAR(decelerationWith(0.05f), 0.05f * 9.81f, 0.2f);
}

TEST(PhysicsWorld, DestroyingABodyLeavesItsCollidersAsStaticGeometry) {
  PhysicsWorld world;
  PhysicsBody* body = world.CreateBody({}, {3, 1, 0}, kIdentity);
  PhysicsCollider* box =
      world.CreateCollider({ShapeDesc::Box({1, 1, 1})}, body, {0, 1, 0}, kIdentity);
  // The box must keep its place in the world: body at 1 plus offset 1 plus half height gives a top
  // of 2.5. Keeping the bare offset would move it to the origin.
  world.DestroyBody(body);
  EXPECT_EQ(box->body(), nullptr);
  RayHitInfo hit;
  ASSERT_TRUE(world.Raycast({3, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

// Everything the bicycle leans on in one scene: joints, drives, contacts, friction, drag.
struct Snapshot {
  std::vector<float> values;
  // Compares bits, not values: 0 and -0 differ, and a NaN equals an identical NaN. The size check
  // comes first so that memcmp stays within both arrays.
  bool operator==(const Snapshot& o) const {
    return values.size() == o.values.size() &&
           std::memcmp(values.data(), o.values.data(), values.size() * sizeof(float)) == 0;
  }
};

// Returns ten floats per body (position, rotation, velocity), the frame first. The world is local,
// so each run starts afresh.
Snapshot RunScene() {
  PhysicsWorld world;
  auto field = std::make_shared<HeightFieldData>();
  field->resolution = 17;
  field->size = {40, 2, 40};
  for (int z = 0; z < 17; ++z)
    for (int x = 0; x < 17; ++x)
      field->heights.push_back(0.5f + 0.5f * std::sin(x * 0.7f + z * 0.3f));
  world.CreateCollider({ShapeDesc::Terrain(field)}, nullptr, {-20, 0, -20}, kIdentity);
  BodySettings frameSettings;
  frameSettings.mass = 20;
  frameSettings.drag = 0.1f;
  PhysicsBody* frame = world.CreateBody(frameSettings, {0, 4, 0}, kIdentity);
  world.CreateCollider({ShapeDesc::Box({0.3f, 0.4f, 1.2f})}, frame, {0, 0, 0}, kIdentity);
  JointSettings wheelJoint;
  // angularXMotion is not locked here, since the wheels have to spin about x.
  wheelJoint.xMotion = wheelJoint.zMotion = wheelJoint.angularYMotion = wheelJoint.angularZMotion =
      ConfigurableJointMotion::Locked;
  wheelJoint.yMotion = ConfigurableJointMotion::Limited;
  wheelJoint.linearLimit.limit = 0.05f;
  wheelJoint.yDrive = {3000, 100, PhysicsWorld::kInfinity};
  std::vector<PhysicsBody*> bodies{frame};
  for (float z : {-0.6f, 0.6f}) {
    PhysicsBody* wheel = world.CreateBody({}, {0, 3.6f, z}, kIdentity);
    world.CreateCollider({ShapeDesc::Sphere(0.35f)}, wheel, {0, 0, 0}, kIdentity);
    world.CreateJoint(*wheel, frame, wheelJoint);
    bodies.push_back(wheel);
  }
  Snapshot s;
  for (int i = 0; i < 300; ++i) {
    // bodies[1] is the wheel at z = -0.6. Torque about +x rolls it towards +z, the way the frame
    // is pushed as well.
    bodies[1]->AddTorque({40, 0, 0});
    frame->AddForce({0, 0, 30});
    world.Step(kDt);
  }
  for (PhysicsBody* b : bodies) {
    Vector3 p = b->position();
    Quaternion q = b->rotation();
    Vector3 v = b->velocity();
    s.values.insert(s.values.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
  }
  return s;
}

TEST(PhysicsWorld, SameInputsGiveBitIdenticalTrajectories) {
  Snapshot first = RunScene();
  Snapshot second = RunScene();
  EXPECT_TRUE(first == second);
  // values[2] is the frame's z. Without this check, two runs in which nothing moved would pass
  // too.
  EXPECT_GT(std::fabs(first.values[2]), 0.5f);  // the rig did travel
}

}  // namespace
}  // namespace spokes
