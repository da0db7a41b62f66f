/*
 * Derives the state of the run from two stored values, the day number of the last claim and the
 * streak, so the component itself keeps no progress. ClaimableDay reads them and decides;
 * TodayIndex and Refresh turn its answer into what the panel shows. Claim writes both, pays, then
 * refreshes, and enabling the panel refreshes it too.
 */
#include "menus/rewards/DailyRewards.h"

#include <string>

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "menus/rewards/CalendarDay.h"

namespace spokes {

int DailyRewards::ClaimableDay() const {
  const int today = CalendarDay::Number(CalendarDay::Today());
  const int last = PrefKeys::kDailyRewardLastDay.Get();
  // Claimed today, or the clock was put back before the last claim: nothing to claim.
  if (PrefKeys::kDailyRewardLastDay.Exists() && today <= last) return -1;
  if (PrefKeys::kDailyRewardLastDay.Exists() && today == last + 1) {
    const int streak = PrefKeys::kDailyRewardStreak.Get();
    // The streak counts claimed days, so it is also the 0-based index of the next one: after day 3
    // it is 3, which is day 4. A full run of 7 fails the test and gives 0, day 1 again.
    return (streak >= 1 && streak < kDays) ? streak : 0;
  }
  return 0;  // first claim ever, or a day was missed
}

int DailyRewards::TodayIndex() const {
  const int day = ClaimableDay();
  if (day >= 0) return day;
  const int streak = PrefKeys::kDailyRewardStreak.Get();
  // With today claimed, the last day of the streak is today's: streak 3 gives index 2. A value
  // outside 1..7 falls back to day 1.
  return (streak >= 1 && streak <= kDays) ? streak - 1 : 0;
}

int DailyRewards::Reward(int dayIndex) const {
  if (dayIndex >= 0 && static_cast<size_t>(dayIndex) < rewards.size()) return rewards[dayIndex];
  Log::Error("DailyRewards on '{}': field 'rewards' has no amount for day {} (it lists {})",
             gameObject()->name, dayIndex + 1, rewards.size());
  return 0;
}

void DailyRewards::Claim() {
  const int day = ClaimableDay();
  if (day < 0) return;
  // Stored first: a second tap in the same frame, or a failure while paying, never pays twice.
  PrefKeys::kDailyRewardLastDay.Set(CalendarDay::Number(CalendarDay::Today()));
  // Runs from 1 to 7, as day is 0..6 here.
  PrefKeys::kDailyRewardStreak.Set(day + 1);
  Data_Container::DailyRewardCallBack(day, Reward(day));
  Refresh();
}

void DailyRewards::Back() {
  gameObject()->SetActive(false);
}

void DailyRewards::Refresh() {
  const int claimable = ClaimableDay();
  const int today = TodayIndex();
  for (size_t i = 0; i < dayTexts.size(); ++i)
    if (dayTexts[i] && i < rewards.size()) dayTexts[i]->text = std::to_string(rewards[i]);
  for (size_t i = 0; i < dayImages.size(); ++i) {
    if (!dayImages[i]) continue;
    const int d = static_cast<int>(i);
    // After day 3 is claimed, today is 2 and claimable is -1, so images 0 to 2 count as claimed;
    // before that claim just 0 and 1 do.
    const bool claimed = d < today || (d == today && claimable < 0);
    dayImages[i]->color = claimed ? claimedColor : d == today ? todayColor : upcomingColor;
  }
  if (claimButton) claimButton->interactable = claimable >= 0;
  if (claimText) claimText->text = std::string(claimable >= 0 ? kClaimText : kClaimedText);
}

void DailyRewards::OnEnable() {
  if (rewards.size() != kDays)
    Log::Error("DailyRewards on '{}': field 'rewards' lists {} amounts; the run has {} days",
               gameObject()->name, rewards.size(), kDays);
  Refresh();
}

void DailyRewards::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("rewards", rewards);
  v.Field("dayTexts", dayTexts);
  v.Field("dayImages", dayImages);
  v.Field("claimButton", claimButton);
  v.Field("claimText", claimText);
  v.Field("claimedColor", claimedColor);
  v.Field("todayColor", todayColor);
  v.Field("upcomingColor", upcomingColor);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::DailyRewards, [](spokes::TypeBuilder<spokes::DailyRewards>& t) {
  t.Method("Claim", &spokes::DailyRewards::Claim);
  t.Method("Back", &spokes::DailyRewards::Back);
});
