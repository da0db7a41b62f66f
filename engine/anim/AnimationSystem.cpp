#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/Time.h"

namespace spokes {

namespace {
std::vector<Animator*>& Animators() {
  static std::vector<Animator*> list;
  return list;
}
std::vector<RigConstraint*>& Constraints() {
  static std::vector<RigConstraint*> list;
  return list;
}
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

namespace AnimationRegistry {
void Add(Animator* a) {
  AddOnce(Animators(), a);
}
void Remove(Animator* a) {
  std::erase(Animators(), a);
}
void Add(RigConstraint* c) {
  AddOnce(Constraints(), c);
}
void Remove(RigConstraint* c) {
  std::erase(Constraints(), c);
}
const std::vector<Animator*>& animators() {
  return Animators();
}
const std::vector<RigConstraint*>& constraints() {
  return Constraints();
}
}  // namespace AnimationRegistry

void AnimationSystem::OnAnimate() {
  const float dt = Time::deltaTime();
  // Copies: an event or a constraint may enable or disable others while the pass runs.
  const std::vector<Animator*> animators = Animators();
  for (Animator* a : animators)
    if (a->isActiveAndEnabled()) a->Advance(dt);
  // Constraints on an animated skeleton run when its pose is written; the others run now.
  const std::vector<RigConstraint*> constraints = Constraints();
  for (RigConstraint* c : constraints) {
    if (!c->isActiveAndEnabled() || !(c->weight() > 0)) continue;
    const DeferredPose* pose = c->deferredPose();
    if (!pose || !pose->posePending()) c->Evaluate();
  }
}

}  // namespace spokes
