#pragma once
// The countdown pictures: while its object is shown, shows its children one at a time in step
// with the spoken countdown ("3" at 1 s, "2" at 2.5 s, "1" at 4 s, "GO" at 5.5 s of game time),
// and none before the first. What it covers while it shows (the timer's empty box, before the
// timer starts) is hidden meanwhile and shown again after.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace spokes {

class CountDownPictures : public Behaviour {
  SPOKES_COMPONENT(CountDownPictures)
 public:
  std::vector<float> showAt{1, 2.5f, 4, 5.5f};  // game time at which child i takes over
  std::vector<Ref<GameObject>> hideWhileShown;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

  // The child shown `elapsed` seconds after the display came up, or -1 for none.
  int PictureAt(float elapsed) const;

 private:
  float elapsed_ = 0;
  std::vector<Ref<GameObject>> hidden_;  // what this display hid, to show again
};

}  // namespace spokes
