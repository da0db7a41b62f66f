#pragma once
// The animation pass of the frame: every enabled Animator advances its graph, and its skeleton's
// pose (the animated bones, then every enabled rig constraint that bends them towards their
// targets) is written the first time anything reads a bone afterwards; constraints on bones no
// animator writes bend them at once. It runs after the frame's updates and routines and before
// every LateUpdate, so game code sets parameters, weights and targets in Update and whatever
// reads a bone later in the frame (the chase camera, the renderer) sees the finished pose.
// Animators and constraints run in the order they were enabled, which for objects made from one
// file is hierarchy order: a rig lists its constraints in the order they must apply (hips before
// the legs that hang from them).
#include <vector>

#include "engine/core/EngineSystem.h"

namespace spokes {

class Animator;
class RigConstraint;

class AnimationSystem final : public EngineSystem {
 public:
  void OnAnimate() override;
};

// The enabled animators and constraints, in the order they were enabled. Each adds itself in
// OnEnable and removes itself in OnDisable and in its destructor.
namespace AnimationRegistry {
void Add(Animator* a);
void Remove(Animator* a);
void Add(RigConstraint* c);
void Remove(RigConstraint* c);
const std::vector<Animator*>& animators();
const std::vector<RigConstraint*>& constraints();
}  // namespace AnimationRegistry

}  // namespace spokes
