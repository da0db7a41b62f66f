#pragma once
// The on-screen steering wheel: press on it and drag around its centre to turn it, up to
// maxAngle either way; let go and it springs back to straight. Its turn, -1 (left) .. 1 (right),
// is what the bicycle steers by in the wheel control scheme. The picture turns with it.
#include "engine/core/Component.h"
#include "engine/ui/DragEvents.h"
#include "engine/ui/PointerEvents.h"

namespace spokes {

class SteeringWheel : public Behaviour,
                      public IPointerDownHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
  SPOKES_COMPONENT(SteeringWheel)
 public:
  float maxAngle = 120;     // degrees of turn for full lock
  float returnSpeed = 360;  // degrees per second back to straight once released

  float steer() const { return angle_ / maxAngle; }  // -1 .. 1, right positive
  float angle() const { return angle_; }             // degrees, clockwise positive
  bool held() const { return pointer_ != kNoPointer; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

 private:
  static constexpr int kNoPointer = -1000;
  // The pointer's direction from the wheel's centre, degrees clockwise from straight up; none
  // when it lies on the centre.
  bool PointerBearing(Vector2 screen, float& degrees) const;
  void ShowAngle();

  float angle_ = 0;
  int pointer_ = kNoPointer;
  float lastBearing_ = 0;
};

}  // namespace spokes
