#pragma once
// The rider template on a stand-in bicycle whose state the test writes: a frame body without
// gravity (so its velocity stays as set) and a BicycleController that never runs, holding the
// public state the rider reads. The animation pass runs as in the game.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "riding/BicycleController.h"
#include "riding/rider/CyclistAnimController.h"
#include "riding/rider/ProceduralIKHandler.h"

namespace spokes::test {

class RiderRig : public ::testing::Test {
 protected:
  RiderRig() {
    engine.CreateScene("Rider");
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    engine.AddSystem(std::make_unique<AnimationSystem>());
    GameObject* frame = GameObject::Create("Bicycle");
    {
      Engine::ConstructionScope scope(engine);
      body = frame->AddComponent<Rigidbody>();
      bike = frame->AddComponent<BicycleController>();
      bike->SetEnabled(false);  // its state is the test's to write
      bike->cycleGeometry.lowerFork = Part("LowerFork", {0, 0.62f, 0.48f});
      bike->cycleGeometry.rGear = Part("RearSprocket", {0.06f, 0.34f, -0.52f});
    }
    engine.Activate(*frame);
    body->SetUseGravity(false);
    bike->rb = body;
    bike->pickUpSpeed = 0.1f;
    GameObject* original = Resources::Load("Riders/Rider");
    if (!original) ADD_FAILURE() << Resources::LastError();
    rider = original ? Instantiate(original, frame->transform()) : nullptr;
    if (rider) {
      anim = rider->GetComponent<CyclistAnimController>();
      posture = rider->GetComponent<ProceduralIKHandler>();
    }
  }
  Transform* Part(const char* name, const Vector3& at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(bike->transform(), false);
    go->transform()->SetLocalPosition(at);
    return go->transform();
  }
  // Rolls at `forward` m/s along the frame's own forward axis.
  void Roll(float forward) { body->SetVelocity(bike->transform()->forward() * forward); }
  void Frames(int n, double frameTime = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Frame(frameTime);
  }

  Engine engine;
  Rigidbody* body = nullptr;
  BicycleController* bike = nullptr;
  GameObject* rider = nullptr;
  CyclistAnimController* anim = nullptr;
  ProceduralIKHandler* posture = nullptr;
};

}  // namespace spokes::test
