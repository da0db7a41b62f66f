/*
 * Runs the claim flow of one achievement entry on flags kept in preferences under its achievement
 * number, so they do not depend on this object staying alive. Start hooks up the button, a press
 * lands in OnAchivementClaimed, and RefreshClaimButton derives the button's visibility from the
 * flags. Set the number before the flags are used, since it picks which ones are read and written.
 */
#include "menus/achievements/AchievementElement.h"

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

bool AchievementElement::isUnlocked() const {
  return PrefKeys::kIsUnlocked.Get(achievementID) != 0;
}

void AchievementElement::SetUnlocked(bool value) {
  PrefKeys::kIsUnlocked.Set(achievementID, value ? 1 : 0);
}

bool AchievementElement::isClaimed() const {
  return PrefKeys::kIsAchievementClaimed.Get(achievementID) != 0;
}

void AchievementElement::SetClaimed(bool value) {
  PrefKeys::kIsAchievementClaimed.Set(achievementID, value ? 1 : 0);
}

void AchievementElement::Fade() {
  if (animatorTriggerFadeAnimationName.empty()) return;
  // Looked up on first use and then kept; without an animator the call does nothing and the next
  // one looks again.
  if (!animator) animator = GetComponent<Animator>();
  if (animator) animator->SetTrigger(animatorTriggerFadeAnimationName);
}

void AchievementElement::OnAchivementClaimed() {
  if (!isClaimed()) {
    // Stored before paying, so that nothing can pay the same achievement twice.
    SetClaimed(true);
    Data_Container::OnAchievementCallBack(achievementID);
    // With a reward of 50 the first press pays 50 and a second finds the claim stored and only
    // hides the button. A reward of 0 still counts as claimed.
    if (rewardValue > 0) Data_Container::CoinsAddition(rewardValue);
  }
  if (claimButton) claimButton->gameObject()->SetActive(false);
}

void AchievementElement::RefreshClaimButton() {
  if (claimButton) claimButton->gameObject()->SetActive(isUnlocked() && !isClaimed());
}

void AchievementElement::OnEnable() {
  RefreshClaimButton();
}

void AchievementElement::Start() {
  if (playAnimationInStart) Fade();
  // The handler holds a Ref and checks it, so a press after the element is gone does nothing.
  if (claimButton)
    claimButton->AddListener([self = Ref<AchievementElement>(this)] {
      if (self) self->OnAchivementClaimed();
    });
}

void AchievementElement::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("animatorTriggerFadeAnimationName", animatorTriggerFadeAnimationName);
  v.Field("playAnimationInStart", playAnimationInStart);
  v.Field("achievementID", achievementID);
  v.Field("header", header);
  v.Field("state", state);
  v.Field("rewardText", rewardText);
  v.Field("icon", icon);
  v.Field("progressBar", progressBar);
  v.Field("claimButton", claimButton);
  v.Field("rewardValue", rewardValue);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::AchievementElement,
                          [](spokes::TypeBuilder<spokes::AchievementElement>& t) {
                            t.Method("OnAchivementClaimed",
                                     &spokes::AchievementElement::OnAchivementClaimed);
                            t.Method("Fade", &spokes::AchievementElement::Fade);
                          });
