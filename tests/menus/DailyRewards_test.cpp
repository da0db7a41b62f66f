/*
 * Checks how calendar days are numbered and how a daily reward is claimed, from the button tap to
 * the coins, the stored streak and the panel's colours. The fixture builds a small scene around
 * the game's own reward panel, keeps the saves in memory and makes the reward clock read a field
 * that the tests set. A claim moves that field first, then reopens the panel, taps the button and
 * reports the change in coins. The clock callback captures the fixture, so it has to be cleared
 * before the fixture goes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "menus/achievements/AchievementSystem.h"
#include "menus/rewards/CalendarDay.h"
#include "menus/rewards/DailyRewards.h"
#include "tests/menus/MenuPieceScene.h"

using namespace spokes;

namespace {

// Day 0 is 1970-01-01 and earlier dates count below zero. The 2100 row pins the century rule:
// 47482 for 1 January plus 31 and 28 days gives 47541, so that February has no 29th, while the one
// in 2000 does.
TEST(CalendarDay, NumbersDaysAcrossMonthLeapAndYearEnds) {
  struct Case {
    CivilDate date;
    int number;
  } cases[] = {{{1970, 1, 1}, 0},     {{1969, 12, 31}, -1},   {{2000, 2, 29}, 11016},
               {{2000, 3, 1}, 11017}, {{2024, 2, 29}, 19782}, {{2026, 12, 31}, 20818},
               {{2027, 1, 1}, 20819}, {{2100, 3, 1}, 47541},  {{1600, 1, 1}, -135140}};
  for (const Case& c : cases)
    EXPECT_EQ(CalendarDay::Number(c.date), c.number)
        << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

// The main menu's daily-reward panel under a clock the test sets.
class DailyRewardsTest : public ::testing::Test {
 protected:
  // The empty in-memory saves and the clock are in place before the scene loads, so the panel's
  // first opening already sees both.
  DailyRewardsTest() {
    PlayerPrefs::OpenInMemory();
    AchievementSystem::ReloadRecords();
    CalendarDay::SetClock([this] { return today; });
    test::WriteMenuPieceScene(content, "DailyReward");
    EXPECT_TRUE(SceneManager::LoadScene("Menu")) << SceneManager::LastError();
    panel = test::FindInCanvas("DailyRewardPanel");
    panel->SetActive(true);
    rewards = panel->GetComponent<DailyRewards>();
    wallet = Data_Container::Instance();
  }
  ~DailyRewardsTest() override {
    CalendarDay::SetClock({});
    AchievementSystem::ReloadRecords();
    PlayerPrefs::Close();
  }
  // The player taps the claim button on `date`, with the panel opened afresh.
  int ClaimOn(CivilDate date) {
    // The date changes before the panel goes off and on, so the reopened panel meets the new day.
    // Coins are read after that, which makes the result what the tap alone paid, 0 for a refused
    // claim.
    today = date;
    panel->SetActive(false);
    panel->SetActive(true);
    const int before = wallet->Coins();
    test::FindInCanvas("ClaimButton")->GetComponent<Button>()->Click();
    return wallet->Coins() - before;
  }

  test::TempContent content;
  Engine engine;
  CivilDate today{2026, 12, 24};
  // These point into the loaded scene and own nothing, so a test that loads the scene again must
  // look up the ones it goes on using.
  GameObject* panel = nullptr;
  DailyRewards* rewards = nullptr;
  Data_Container* wallet = nullptr;
};

TEST_F(DailyRewardsTest, OneClaimPerCalendarDayAcrossMidnightMonthAndYearEnds) {
  struct Step {
    CivilDate date;
    int paid;  // coins the tap pays
  };
  const Step steps[] = {
      {{2026, 12, 28}, 100},  // day 1
      {{2026, 12, 28}, 0},    // same day again
      {{2026, 12, 29}, 150},  // day 2
      {{2026, 12, 30}, 200}, {{2026, 12, 31}, 250},
      {{2027, 1, 1}, 300},  // over the year's end: day 5
      {{2027, 1, 1}, 0},     {{2027, 1, 2}, 400},
      {{2027, 1, 3}, 1000},  // day 7
      {{2027, 1, 4}, 100},   // the run starts again
      {{2027, 1, 31}, 100},  // a missed day starts it again too
      {{2027, 2, 1}, 150},   // over a month's end
      {{2027, 1, 31}, 0},    // the clock put back: nothing
      {{2027, 2, 1}, 0},
  };
  // Going back from 1 February to 31 January must not move the stored day back either: if it did,
  // the last step would look like the day after a claim and pay again.
  for (const Step& s : steps)
    EXPECT_EQ(ClaimOn(s.date), s.paid) << s.date.year << "-" << s.date.month << "-" << s.date.day;
  // 31 January restarts the run at 1 and 1 February makes it 2; the two unpaid taps that follow
  // leave it there.
  EXPECT_EQ(PrefKeys::kDailyRewardStreak.Get(), 2);
  // Each paid claim counted towards "Daily Rider", which unlocked at the seventh.
  EXPECT_EQ(PrefKeys::kProgress.Get(4), 7);
  // Ten of the taps above pay, yet the progress reads 7, so counting stops once the achievement is
  // unlocked.
  EXPECT_TRUE(AchievementSystem::IsUnlocked(4));
}

TEST_F(DailyRewardsTest, LeapDayFollowsTheTwentyEighthOfFebruary) {
  EXPECT_EQ(ClaimOn({2028, 2, 28}), 100);
  EXPECT_EQ(ClaimOn({2028, 2, 29}), 150);
  EXPECT_EQ(ClaimOn({2028, 3, 1}), 200);
}

TEST_F(DailyRewardsTest, PanelMarksClaimedDaysAndTodayAndDisablesTheButtonOnceClaimed) {
  ClaimOn({2026, 12, 24});
  ClaimOn({2026, 12, 25});
  auto* button = test::FindInCanvas("ClaimButton")->GetComponent<Button>();
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(rewards->claimText->text, DailyRewards::kClaimedText);
  EXPECT_EQ(rewards->dayImages[0]->color, rewards->claimedColor);
  EXPECT_EQ(rewards->dayImages[1]->color, rewards->claimedColor);
  // The third day is next in the run but stays upcoming, because today's claim is already spent.
  EXPECT_EQ(rewards->dayImages[2]->color, rewards->upcomingColor);

  today = {2026, 12, 26};  // the next morning, the panel opened again
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(rewards->claimText->text, DailyRewards::kClaimText);
  EXPECT_EQ(rewards->dayImages[2]->color, rewards->todayColor);
  EXPECT_EQ(rewards->dayTexts[6]->text, "1000");
}

TEST_F(DailyRewardsTest, AClaimIsStoredSoARestartDoesNotPayTheDayAgain) {
  EXPECT_EQ(ClaimOn({2026, 12, 24}), 100);
  EXPECT_EQ(PrefKeys::kDailyRewardLastDay.Get(), CalendarDay::Number({2026, 12, 24}));
  EXPECT_EQ(wallet->Coins(), 100);
  PrefKeys::kCurrency.Set(100);
  // The in-memory saves stay open across the reload, so the stored day survives as it would on
  // disk, while the panel and wallet are new objects.
  SceneManager::LoadScene("Menu");  // the game started again the same day
  engine.RunFrames(1);
  panel = test::FindInCanvas("DailyRewardPanel");
  wallet = Data_Container::Instance();
  EXPECT_EQ(ClaimOn({2026, 12, 24}), 0);
}

TEST_F(DailyRewardsTest, AMissingAmountIsReportedByFieldAndPaysNothing) {
  LogCapture errors;
  rewards->rewards = {10, 20};
  // A claim yesterday with a streak of 2 makes this tap day 3, one past the two amounts listed.
  // The streak still moves on to 3 although no coins are paid.
  PrefKeys::kDailyRewardLastDay.Set(CalendarDay::Number({2026, 12, 23}));
  PrefKeys::kDailyRewardStreak.Set(2);
  EXPECT_EQ(ClaimOn({2026, 12, 24}), 0);
  EXPECT_TRUE(errors.Contains("field 'rewards' has no amount for day 3"));
  EXPECT_TRUE(errors.Contains("field 'rewards' lists 2 amounts"));
  EXPECT_EQ(PrefKeys::kDailyRewardStreak.Get(), 3);
}

TEST_F(DailyRewardsTest, BackHidesThePanel) {
  test::FindInCanvas("DailyRewardBack")->GetComponent<Button>()->Click();
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
