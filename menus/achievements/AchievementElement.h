#pragma once
// One entry of the achievements list: its texts, icon and progress bar (filled by the list), and
// the claim flow with the persisted unlocked and claimed flags of its achievement number.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace spokes {

class AchievementElement : public Behaviour {
  SPOKES_COMPONENT(AchievementElement)
 public:
  Ref<Text> header;
  Ref<Text> state;  // "unlocked 5/5"
  Ref<Text> rewardText;
  Ref<Image> icon;
  Ref<Slider> progressBar;  // 0..1
  Ref<Button> claimButton;  // optional
  int rewardValue = 0;      // coins a claim pays (the list sets it from the record)

  int GetAchievementID() const { return achievementID; }
  int SetAchievementID(int id) { return achievementID = id; }
  bool SetAnimationState(bool value) { return playAnimationInStart = value; }

  bool isUnlocked() const;  // "isUnlocked" + achievement number
  void SetUnlocked(bool value);
  bool isClaimed() const;  // "isAchievementClaimed" + achievement number
  void SetClaimed(bool value);

  void Fade();                 // fires the fade trigger on the element's animator
  void OnAchivementClaimed();  // the claim button: pays once, stores the claim, hides the button
  void RefreshClaimButton();   // visible exactly while unlocked and not claimed

  void OnEnable() override;
  void Start() override;
  void Fields(FieldVisitor& v) override;

 private:
  std::string animatorTriggerFadeAnimationName = "Fade";
  bool playAnimationInStart = false;
  Ref<Animator> animator;
  int achievementID = 0;
};

}  // namespace spokes
