#pragma once
// The daily-reward panel: a run of 7 days, one claim per calendar day. Claiming on the day after
// the last claim moves on to the next day of the run (after day 7 the run starts again at day
// 1); missing a day starts the run again at day 1. Each claim pays through
// Data_Container::DailyRewardCallBack(day - 1, amount of that day).
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace spokes {

class DailyRewards : public Behaviour {
  SPOKES_COMPONENT(DailyRewards)
 public:
  static constexpr int kDays = 7;
  static constexpr std::string_view kClaimText = "CLAIM";
  static constexpr std::string_view kClaimedText = "COME BACK TOMORROW";

  std::vector<int> rewards;           // coins of days 1..7
  std::vector<Ref<Text>> dayTexts;    // show each day's amount
  std::vector<Ref<Image>> dayImages;  // tinted: claimed, today's, still to come
  Ref<Button> claimButton;            // pressable while today's prize is unclaimed
  Ref<Text> claimText;                // the claim button's label
  Color claimedColor{0.11f, 0.75f, 0.27f, 0.9f};
  Color todayColor{1, 0.62f, 0.16f, 1};
  Color upcomingColor{0.16f, 0.19f, 0.24f, 0.95f};

  // The day of the run (0-based) that a claim now pays, or -1 when today's prize was claimed.
  int ClaimableDay() const;
  // The day (0-based) the panel marks as today's: the claimable day, or the one claimed today.
  int TodayIndex() const;
  void Claim();    // pays today's prize once; does nothing when it was claimed already
  void Back();     // hides the panel
  void Refresh();  // shows amounts, states and the claim button

  void OnEnable() override;
  void Fields(FieldVisitor& v) override;

 private:
  int Reward(int dayIndex) const;  // 0 (logged) when the panel configures no amount for it
};

}  // namespace spokes
