#pragma once
// AiCycleController: a computer rider's reactions to the track's trigger volumes. Reaching the
// finish ("EndPoint") loses the race for the player ("You Lose"), unless the ride has already
// ended. Mud ("mud") shows the splash at once and darkens the tyres a while later; leaving it
// takes the splash away, sets every computer rider's drag back to normal and cleans the tyres a
// while later. The tyre tint is not clamped: two entries without an exit leave it at 1.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"

namespace spokes {

class Collider;

class AiCycleController : public Behaviour {
  SPOKES_COMPONENT(AiCycleController)
 public:
  static constexpr int kLoseReason = 2;       // the failure reason that shows "You Lose"
  static constexpr float kNormalDrag = 0.1f;  // every computer rider's drag after mud
  static constexpr float kTintStep = 0.01f;   // alpha per frame of a fade
  static constexpr int kTintFrames = 50;
  static constexpr double kMudInDelay = 1.5;  // seconds before the tyres darken
  static constexpr double kMudOutDelay = 1;   // seconds before they clean

  const std::string EndPoint = "EndPoint";
  const std::string mud = "mud";

  std::shared_ptr<Material> MudMatTyreMaterial;  // its alpha is the mud on the tyres
  Color colour;                                  // working copy of that material's colour
  Ref<GameObject> mudParticle;                   // the splash, on while in mud

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Fields(FieldVisitor& v) override;

 private:
  // Waits `delay`, then 50 frames of `step` on colour, then one write to the material.
  Routine Fade(double delay, float step);
};

}  // namespace spokes
