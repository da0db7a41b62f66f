// Moving bodies as the renderer draws them between physics steps: frames at 60 Hz show a body
// at a new place every frame while physics keeps stepping at 50 Hz, untouched.
#include "engine/physics/DrawnPoses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Euler.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace spokes {
namespace {

constexpr double kFrame = 1.0 / 60;

struct DrawnPosesTest : ::testing::Test {
  Engine engine;
  PhysicsSystem* physics = engine.AddSystem(std::make_unique<PhysicsSystem>());
  Scene& scene = engine.CreateScene("Test");

  void SetUp() override {
    engine.SetActiveScene(scene);
    GameObject::Create("Camera", &scene)
        ->AddComponent<Camera>();  // a frame is only gathered with one
  }

  static MeshRenderer* Draw(GameObject* go) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh.shape = "box";
    return r;
  }
  // A weightless ball sliding and spinning freely, drawn with a box, carrying a drawn part 1 m
  // above it.
  Rigidbody* Slider(Vector3 at, Vector3 velocity, Vector3 spin = Vector3(0)) {
    GameObject* go = GameObject::Create("Slider", &scene);
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    body->SetVelocity(velocity);
    body->SetAngularVelocity(spin);
    Draw(go);
    GameObject* part = GameObject::Create("Part", &scene);
    part->transform()->SetParent(go->transform(), false);
    part->transform()->SetLocalPosition({0, 1, 0});
    Draw(part);
    return body;
  }
  // The drawn world matrices of the frame just run, in the order the renderers were made.
  static std::vector<Matrix4x4> DrawnModels() {
    std::vector<Matrix4x4> models;
    for (const MeshDraw& d : RenderSystem::GatherFrame().meshes) models.push_back(d.model);
    return models;
  }
  static Vector3 Translation(const Matrix4x4& m) { return Vector3(m[3]); }
};

TEST_F(DrawnPosesTest, At60HzABodyIsDrawnFurtherOnEveryFrameWhilePhysicsRepeatsItsPose) {
  constexpr float kSpeed = 6;
  Rigidbody* body = Slider({0, 0, 0}, {kSpeed, 0, 0});
  engine.RunFrames(3, kFrame);  // past the first step, so there are two poses to draw between

  float lastDrawn = Translation(DrawnModels()[0]).x;
  float lastStepped = body->transform()->position().x;
  int repeatedSteps = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine.RunFrames(1, kFrame);
    std::vector<Matrix4x4> models = DrawnModels();
    float drawn = Translation(models[0]).x;
    // The same distance every frame: no frame shows the pose of the one before.
    EXPECT_NEAR(drawn - lastDrawn, kSpeed * kFrame, 1e-4) << "frame " << frame;
    lastDrawn = drawn;
    EXPECT_NEAR(Translation(models[1]).x, drawn, 1e-5) << "the part is carried along";
    EXPECT_NEAR(Translation(models[1]).y, 1, 1e-5);

    // What game code reads stays the pose of the last step.
    float stepped = body->transform()->position().x;
    EXPECT_EQ(stepped, body->position().x);
    repeatedSteps += stepped == lastStepped;
    lastStepped = stepped;
  }
  EXPECT_EQ(repeatedSteps, 10) << "one frame in six runs no physics step";
}

TEST_F(DrawnPosesTest, DrawingLeavesThePhysicsTrajectoryBitForBitAlone) {
  auto run = [&](bool draw) {
    Engine other;
    other.AddSystem(std::make_unique<PhysicsSystem>());
    other.SetActiveScene(other.CreateScene("Run"));
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* go = GameObject::Create("Ball");
    go->transform()->SetPosition({0, 3, 0});
    go->AddComponent<SphereCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->SetVelocity({2, 4, 1});
    body->SetAngularVelocity({1, 2, 3});
    Draw(go);
    std::vector<Vector3> trajectory;
    for (int i = 0; i < 90; ++i) {
      other.RunFrames(1, kFrame);
      if (draw) DrawnModels();
      trajectory.push_back(body->position());
      trajectory.push_back(body->velocity());
      trajectory.push_back(EulerAngles(body->rotation()));
    }
    return trajectory;
  };
  std::vector<Vector3> plain = run(false);
  std::vector<Vector3> drawn = run(true);
  ASSERT_EQ(plain.size(), drawn.size());
  for (size_t i = 0; i < plain.size(); ++i)
    ASSERT_EQ(std::memcmp(&plain[i], &drawn[i], sizeof(Vector3)), 0) << "sample " << i;
}

TEST_F(DrawnPosesTest, ATurningBodyTurnsEveryFrameAndSwingsWhatItCarries) {
  Rigidbody* body = Slider({0, 0, 0}, {0, 0, 0}, {0, 0, 3});  // 3 rad/s about z
  engine.RunFrames(3, kFrame);
  Vector3 lastPart = Translation(DrawnModels()[1]);
  for (int frame = 0; frame < 30; ++frame) {
    engine.RunFrames(1, kFrame);
    Vector3 part = Translation(DrawnModels()[1]);
    float swept = std::acos(std::clamp(glm::dot(part, lastPart), -1.f, 1.f));
    EXPECT_NEAR(swept, 3 * kFrame, 1e-3) << "frame " << frame;
    EXPECT_NEAR(glm::length(part), 1, 1e-4) << "the part stays 1 m from the centre";
    lastPart = part;
  }
  Vector3 position;
  Quaternion rotation;
  DrawnPoses::Of(*body->transform(), position, rotation);
  DrawnPoses captured;
  captured.Capture();
  EXPECT_NEAR(glm::dot(rotation, captured.Rotation(*body->transform())), 1, 1e-6)
      << "one body alone is drawn as the whole frame draws it";
}

TEST_F(DrawnPosesTest, ABodyMovedByCodeIsDrawnWhereItWasPutWithoutSmearingAcross) {
  Rigidbody* body = Slider({0, 0, 0}, {6, 0, 0});
  engine.RunFrames(10, kFrame);

  body->transform()->SetPosition({100, 0, 0});  // a reset, between frames
  EXPECT_EQ(Translation(DrawnModels()[0]), Vector3(100, 0, 0)) << "before any step";
  for (int frame = 0; frame < 6; ++frame) {
    engine.RunFrames(1, kFrame);
    float x = Translation(DrawnModels()[0]).x;
    EXPECT_GE(x, 100) << "frame " << frame << ": never drawn between the old place and the new";
    EXPECT_LT(x, 100.7f) << "frame " << frame;
  }
}

TEST_F(DrawnPosesTest, WithoutPhysicsOrMotionEverythingIsDrawnWhereItStands) {
  GameObject* still = GameObject::Create("Still", &scene);
  still->transform()->SetPosition({1, 2, 3});
  still->transform()->SetEulerAngles({0, 40, 0});
  Draw(still);
  engine.RunFrames(5, kFrame);
  EXPECT_EQ(DrawnModels()[0], still->transform()->localToWorldMatrix());

  Engine bare;  // no physics system at all
  bare.SetActiveScene(bare.CreateScene("Bare"));
  GameObject* alone = GameObject::Create("Alone");
  alone->transform()->SetPosition({4, 5, 6});
  Vector3 position;
  Quaternion rotation;
  DrawnPoses::Of(*alone->transform(), position, rotation);
  EXPECT_EQ(position, Vector3(4, 5, 6));
}

}  // namespace
}  // namespace spokes
