// The level grids: which buttons the stored unlock value opens in each mode, the markers, the
// levels not built yet, the pop-in, and choosing a level.
#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "engine/ui/Image.h"
#include "tests/menus/showroom/ShowroomFixture.h"

using namespace spokes;
using spokes::test::ShowroomTest;

namespace {

class LevelGrids : public ShowroomTest {
 protected:
  // Shows the mode's grid as Continue on the bicycle panel does.
  LevelSelection& ShowGrid(GameMode mode) {
    PrefKeys::kMode.Set(static_cast<int>(mode));
    LevelSelection& grid = mode == GameMode::Stunts ? StuntGrid() : OffroadGrid();
    grid.gameObject()->SetActive(true);
    return grid;
  }
  static GameObject* Lock(const Button& b) { return b.transform()->GetChild(1)->gameObject(); }
  static Color Marker(const Button& b) {
    return b.transform()->GetChild(2)->gameObject()->GetComponent<Image>()->color;
  }
  static bool SoonShown(const Button& b) {
    return Lock(b)->transform()->Find("Soon")->gameObject()->activeSelf();
  }
};

struct LockCase {
  GameMode mode;
  int unlockValue;
  int openButtons;  // buttons 0..openButtons-1 open, the rest locked
};

TEST_F(LevelGrids, ButtonJIsOpenExactlyWhenJIsAtMostTheModesUnlockValue) {
  ASSERT_TRUE(Open());
  const LockCase cases[] = {
      {GameMode::Stunts, 0, 1},          {GameMode::Stunts, 12, 13},
      {GameMode::Stunts, 24, 25},        {GameMode::Stunts, 40, 25},
      {GameMode::Offroad, 0, 1},         {GameMode::Offroad, 7, 8},
      {GameMode::Offroad, 14, 15},       {GameMode::Offroad, 99, 15},
      {GameMode::OffroadRacing, 0, 1},   {GameMode::OffroadRacing, 7, 8},
      {GameMode::OffroadRacing, 14, 15}, {GameMode::OffroadRacing, 15, 15},
  };
  for (const LockCase& c : cases) {
    const auto& key = c.mode == GameMode::Stunts    ? PrefKeys::kLevelsUnlocked
                      : c.mode == GameMode::Offroad ? PrefKeys::kLevelsUnlockedOffRoad
                                                    : PrefKeys::kLevelsUnlockedOffRoadRacing;
    key.Set(c.unlockValue);
    // The other modes' counters must not leak into this one.
    for (const auto* other : {&PrefKeys::kLevelsUnlocked, &PrefKeys::kLevelsUnlockedOffRoad,
                              &PrefKeys::kLevelsUnlockedOffRoadRacing})
      if (other != &key) other->Set(0);
    LevelSelection& grid = ShowGrid(c.mode);
    // Every level counts as built here: this is the unlock rule alone.
    grid.levelScenePrefix.clear();
    grid.levelTemplatePrefix.clear();
    grid.CheckUnlockLevels();
    for (size_t j = 0; j < grid.levelButtons.size(); ++j) {
      const Button& b = *grid.levelButtons[j];
      const bool open = static_cast<int>(j) < c.openButtons;
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", U "
                                      << c.unlockValue << ", button " << j);
      EXPECT_EQ(b.interactable, open);
      EXPECT_EQ(Lock(b)->activeSelf(), !open);
      if (open) {
        EXPECT_EQ(Marker(b), grid.openColor);
      }
      // Off-road paints a locked marker white; stunts leave it as it was.
      if (!open && c.mode != GameMode::Stunts) {
        EXPECT_EQ(Marker(b), grid.lockedColor);
      }
      if (!open && c.mode == GameMode::Stunts) {
        EXPECT_NE(Marker(b), grid.openColor);
      }
    }
    grid.gameObject()->SetActive(false);
  }
}

TEST_F(LevelGrids, GridsHoldEveryLevelOfTheirModesInTheGameplaysNumbering) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(StuntGrid().levelButtons.size(), 25u);
  EXPECT_EQ(OffroadGrid().levelButtons.size(), 15u);
  // Stunt button j plays level j; off-road button j plays Level<j + 1>; each shows j + 1.
  for (LevelSelection* grid : {&StuntGrid(), &OffroadGrid()})
    for (size_t j = 0; j < grid->levelButtons.size(); ++j) {
      const Button& b = *grid->levelButtons[j];
      ASSERT_EQ(b.onClick.size(), 1u);
      const int passes = std::get<int>(b.onClick[0].argument);
      EXPECT_EQ(passes, static_cast<int>(j) + grid->firstLevel);
      EXPECT_EQ(b.onClick[0].method,
                grid == &StuntGrid() ? "SelectLevel" : "SelectLevelOffroadMode");
      EXPECT_EQ(b.transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text,
                std::to_string(j + 1));
    }
}

TEST_F(LevelGrids, LevelsNotBuiltYetStayLockedAsComingSoonWhateverTheUnlockValue) {
  PrefKeys::kLevelsUnlocked.Set(25);  // the menu's unlock-all
  ASSERT_TRUE(Open());
  LevelSelection& grid = ShowGrid(GameMode::Stunts);
  for (size_t j = 0; j < grid.levelButtons.size(); ++j) {
    const Button& b = *grid.levelButtons[j];
    const bool built = std::filesystem::exists(content.root() / "levels" /
                                               ("Stunt" + std::to_string(j) + ".json"));
    SCOPED_TRACE(testing::Message() << "button " << j);
    EXPECT_EQ(b.interactable, built);
    EXPECT_EQ(SoonShown(b), !built);
    EXPECT_EQ(Lock(b)->activeSelf(), !built);
  }
  // A recipe written later is a level like the others on the next showing.
  content.Write(
      "levels/Stunt9.json",
      R"({"kind": "stunt", "levelTime": 60, "pieces": [{"type": "straight", "length": 10}]})");
  grid.gameObject()->SetActive(false);
  grid.gameObject()->SetActive(true);
  EXPECT_TRUE(grid.levelButtons[9]->interactable);
}

TEST_F(LevelGrids, ChoosingALevelStoresItAndShowsTheLoadingPanel) {
  PrefKeys::kLevelsUnlockedOffRoad.Set(1);
  ASSERT_TRUE(Open());
  LevelSelection& grid = ShowGrid(GameMode::Offroad);
  const int clicks = Clicks();
  grid.levelButtons[1]->Click();  // off-road button 1: Level2
  EXPECT_EQ(PrefKeys::kCurrentLevel.Get(), 2);
  EXPECT_TRUE(Shown(grid.loadingPanel));
  EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(LevelGrids, ALevelWithoutItsContentIsNeverOpened) {
  ASSERT_TRUE(Open());
  LevelSelection& grid = ShowGrid(GameMode::Offroad);
  PrefKeys::kCurrentLevel.Set(1);
  LogCapture warnings(LogLevel::Warn);
  grid.SelectLevelOffroadMode(15);  // Level15 has no recipe
  EXPECT_EQ(PrefKeys::kCurrentLevel.Get(), 1);
  EXPECT_FALSE(Shown(grid.loadingPanel));
  EXPECT_FALSE(warnings.entries().empty());
}

TEST_F(LevelGrids, ButtonsPopInToOnePointThreeAndSettleAtOnePointOne) {
  ASSERT_TRUE(Open());
  LevelSelection& grid = ShowGrid(GameMode::Stunts);
  auto scale = [&] { return grid.levelButtons[0]->transform()->localScale().x; };
  EXPECT_FLOAT_EQ(scale(), 0);
  float largest = 0;
  int frames = 0;
  while (grid.animating() && frames < 100) {
    Frame();
    ++frames;
    largest = std::max(largest, scale());
  }
  EXPECT_EQ(frames, 21);  // 21 waits, each at least a frame (a 60 Hz frame outlasts 0.01 s)
  EXPECT_NEAR(largest, 1.3f, 1e-5);
  for (const Ref<Button>& b : grid.levelButtons)
    EXPECT_NEAR(b->transform()->localScale().x, 1.1f, 1e-5);
  // Hidden halfway, the animation stops; shown again it starts over from nothing.
  grid.gameObject()->SetActive(false);
  grid.gameObject()->SetActive(true);
  Frame(5);
  grid.gameObject()->SetActive(false);
  const float stopped = scale();
  Frame(5);
  EXPECT_FLOAT_EQ(scale(), stopped);
  EXPECT_LT(stopped, 1.0f);
}

TEST_F(LevelGrids, InFreeRideShowingAGridChangesNothing) {
  ASSERT_TRUE(Open());
  LevelSelection& grid = StuntGrid();
  PrefKeys::kMode.Set(static_cast<int>(GameMode::Free));
  const bool before = grid.levelButtons[3]->interactable;
  grid.gameObject()->SetActive(true);
  EXPECT_FALSE(grid.animating());
  EXPECT_FLOAT_EQ(grid.levelButtons[3]->transform()->localScale().x, 1);
  EXPECT_EQ(grid.levelButtons[3]->interactable, before);
}

TEST_F(LevelGrids, BackReturnsToTheShowroom) {
  ASSERT_TRUE(Open());
  LevelSelection& grid = ShowGrid(GameMode::Stunts);
  grid.Back();
  EXPECT_FALSE(grid.gameObject()->activeSelf());
  EXPECT_TRUE(Shown(Panel().garage));
  EXPECT_TRUE(Panel().gameObject()->activeInHierarchy());
}

}  // namespace
