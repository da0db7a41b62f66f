#pragma once
// RigConstraint: the base of the constraints the animation system applies after the animators.
// Each bends bones towards targets and blends its result over the animated pose by `weight`,
// which always lies in 0..1 (anything else is clamped, NaN counts as 0).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace spokes {

// A source a constraint follows, with its share among the sources.
struct WeightedTransform {
  Ref<Transform> object;
  float weight = 1;
  void Fields(FieldVisitor& v);
};

class RigConstraint : public Component {
 public:
  static constexpr const char* kTypeName = "RigConstraint";
  const char* TypeName() const override { return kTypeName; }

  float weight() const { return weight_; }
  void SetWeight(float w);

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~RigConstraint() override;

  // Applies the constraint to the current pose (called by the animation system).
  void Evaluate();
  // The pose that writes the bone this constraint bends, when an animator writes it on demand:
  // the constraint then runs as part of that pose (see Animator). None otherwise.
  DeferredPose* deferredPose() const;

 protected:
  // Checks the references and captures rest offsets; false (logged once) when unusable.
  virtual bool Bind() = 0;
  virtual void Apply(float w) = 0;
  virtual Transform* constrainedBone() const = 0;  // the first bone it writes
  void Fail(const char* field, const char* what);
  // For constraints that move one bone after sources: both must be there (logged otherwise).
  bool CheckFollowing(const Ref<Transform>& constrained,
                      const std::vector<WeightedTransform>& sources);

 private:
  float weight_ = 1;
  bool bound_ = false;
  bool failed_ = false;
};

float ClampWeight(float w);  // 0..1, NaN to 0

}  // namespace spokes
