#pragma once
// A level grid of the main menu: the stunt levels (0-24) or the off-road levels (1-15, shared by
// both off-road modes). Each time the panel is shown it opens the buttons the stored mode's
// unlock value allows (button j when j <= U), colours their status markers and pops the buttons
// in. Choosing a level stores it as the current level and shows the loading panel into
// "GamePlay".
//
// Levels are built from recipes and not every level has one yet: a button whose level the game
// cannot find is shown as "coming soon" (locked, whatever the unlock value says) rather than
// opening a ride that cannot start.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Button.h"

namespace spokes {

class LevelSelection : public Behaviour {
  SPOKES_COMPONENT(LevelSelection)
 public:
  // The pop-in: from nothing up to 1.3 in 13 steps, down to 0.8 in 5, and settled at 1.1.
  static constexpr float kAnimStep = 0.1f;
  static constexpr int kGrowSteps = 13, kShrinkSteps = 5, kSettleSteps = 3;
  static constexpr double kAnimWait = 0.01;

  Ref<GameObject> vehicleSelectionPanel;  // shown again by Back
  Ref<GameObject> garage;                 // shown again by Back
  Ref<GameObject> loadingPanel;           // its scene loader opens "GamePlay"
  std::vector<Ref<Button>> levelButtons;  // in level order; children: 1 lock, 2 status marker
  // Which content button j opens: scene levelScenePrefix + (firstLevel + j) when the prefix is
  // set ("Level" -> Level1..), else template levelTemplatePrefix + (firstLevel + j)
  // ("Levels/Stunt" -> Levels/Stunt0..). Neither set: every level counts as there.
  std::string levelScenePrefix;
  std::string levelTemplatePrefix;
  int firstLevel = 0;
  Color openColor{0.3f, 0.86f, 0.42f, 1};  // the status marker of an open level: green
  Color lockedColor{1, 1, 1, 1};           // off-road: the marker of a locked level

  static LevelSelection* Instance();

  void CheckUnlockLevels();
  void SelectLevel(int i);             // the stunt grid's buttons
  void SelectLevelOffroadMode(int i);  // the off-road grid's buttons: the same
  void Back();

  // Whether the game has level `number` of this grid to open.
  bool LevelExists(int number) const;
  // Whether button j is playable: open by the unlock value and its level there.
  bool Playable(int j, int unlockValue) const;
  bool animating() const { return animating_; }

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Routine ButtonsAnim();
  void ScaleButtons(float s);
  void Choose(int level);

  bool animating_ = false;
  static inline Ref<LevelSelection> _instance;
};

}  // namespace spokes
