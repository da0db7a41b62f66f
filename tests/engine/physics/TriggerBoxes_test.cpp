// A box trigger volume and a box on a body touch exactly while the boxes overlap: faces that
// overlap by a centimetre touch and faces a centimetre apart do not, whichever way the boxes are
// turned, including where only two edges crossing each other can tell them apart.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace spokes {
namespace {

Quaternion About(const Vector3& axis, float degrees) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

const Quaternion kTilt = About({0, 1, 0}, 20) * About({1, 0, 0}, 30);

struct BoxPlacement {
  const char* name;
  Quaternion volumeTurn;  // of the 1 m trigger cube at the origin
  Vector3 at;             // where the 1 m cube on the body sits
  Quaternion turn;
  bool touches;
};

TEST(TriggerBoxes, ABoxTouchesAVolumeExactlyWhileTheyOverlap) {
  const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const float r2 = std::sqrt(2.0f);
  const BoxPlacement cases[] = {
      {"inside", kIdentity, {0.1f, 0, 0}, kIdentity, true},
      {"faces overlapping by a centimetre", kIdentity, {0.99f, 0, 0}, kIdentity, true},
      {"faces a centimetre apart", kIdentity, {1.01f, 0, 0}, kIdentity, false},
      // Turned a quarter round y, its corner reaches r2 / 2 towards the volume.
      {"corner a centimetre short of a face",
       kIdentity,
       {0.5f + r2 / 2 + 0.01f, 0, 0},
       About(y, 45),
       false},
      {"corner a centimetre into a face",
       kIdentity,
       {0.5f + r2 / 2 - 0.01f, 0, 0},
       About(y, 45),
       true},
      // The volume's top edge runs along x, the box's bottom edge along z, both r2 / 2 from
      // their centres: only the axis across both edges (y) tells them apart. The pair is then
      // turned 30 degrees about x and 20 about y together, so that axis is nobody's bounding
      // box side either.
      {"crossed edges a centimetre apart", kTilt * About(x, 45), kTilt * Vector3(0, r2 + 0.01f, 0),
       kTilt * About(z, 45), false},
      {"crossed edges a centimetre into each other", kTilt * About(x, 45),
       kTilt * Vector3(0, r2 - 0.01f, 0), kTilt * About(z, 45), true},
  };
  for (const BoxPlacement& c : cases) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    ColliderSettings volume{ShapeDesc::Box({1, 1, 1}), true};
    PhysicsCollider* trigger = world.CreateCollider(volume, nullptr, {0, 0, 0}, c.volumeTurn);
    PhysicsBody* body = world.CreateBody({}, c.at, c.turn);
    PhysicsCollider* box =
        world.CreateCollider({ShapeDesc::Box({1, 1, 1})}, body, {0, 0, 0}, kIdentity);
    world.Step(0.02f);
    int enters = 0;
    for (const ContactEvent& e : world.events()) {
      EXPECT_NE(e.type, ContactEventType::CollisionEnter) << c.name;
      if (e.type != ContactEventType::TriggerEnter) continue;
      ++enters;
      EXPECT_EQ(e.a, trigger->id()) << c.name;
      EXPECT_EQ(e.b, box->id()) << c.name;
    }
    EXPECT_EQ(enters, c.touches ? 1 : 0) << c.name;
    EXPECT_LT(glm::length(body->velocity()), 1e-6f) << c.name << ": a trigger pushes nothing";
  }
}

void PassThroughVolume(bool riderIsTrigger);

// Leaving is seen the step the boxes part, and coming back is a new enter, for a solid box on a
// body and for a trigger box riding on one (a bicycle's reach volume). Contacts are found where
// the step begins, so each event comes with the body one or two steps of 0.1 m past the point
// where the boxes' faces meet (x = -1.5 going in, 1.5 coming out).
TEST(TriggerBoxes, ABoxPassingThroughAVolumeEntersLeavesAndEntersAgain) {
  for (const bool riderIsTrigger : {false, true}) {
    SCOPED_TRACE(riderIsTrigger ? "trigger box on the body" : "solid box on the body");
    PassThroughVolume(riderIsTrigger);
  }
}

void PassThroughVolume(bool riderIsTrigger) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  ColliderSettings volume{ShapeDesc::Box({2, 2, 2}), true};
  world.CreateCollider(volume, nullptr, {0, 0, 0}, kIdentity);
  PhysicsBody* body = world.CreateBody({}, {-3, 0, 0}, kIdentity);
  // A solid ball well above the volume gives the body a shape of its own to move with.
  world.CreateCollider({ShapeDesc::Sphere(0.1f)}, body, {0, 5, 0}, kIdentity);
  world.CreateCollider({ShapeDesc::Box({1, 1, 1}), riderIsTrigger}, body, {0, 0, 0}, kIdentity);
  body->SetVelocity({5, 0, 0});
  std::vector<std::pair<ContactEventType, float>> seen;
  for (int i = 0; i < 100; ++i) {
    if (i == 50) body->SetVelocity({-5, 0, 0});  // at x = 2, outside, and back
    world.Step(0.02f);
    for (const ContactEvent& e : world.events()) seen.push_back({e.type, body->position().x});
  }
  const std::pair<ContactEventType, float> expected[] = {{ContactEventType::TriggerEnter, -1.5f},
                                                         {ContactEventType::TriggerExit, 1.5f},
                                                         {ContactEventType::TriggerEnter, 1.5f},
                                                         {ContactEventType::TriggerExit, -1.5f}};
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].first, expected[i].first) << i;
    const float going = i < 2 ? 1.0f : -1.0f;  // along x, then back
    const float past = (seen[i].second - expected[i].second) * going;
    EXPECT_GT(past, 0.05f) << i;
    EXPECT_LT(past, 0.25f) << i;
  }
}

}  // namespace
}  // namespace spokes
