// From the mode choice through the showroom and a level grid into the ride, as a player goes.
#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "tests/menus/showroom/ShowroomFixture.h"

using namespace spokes;
using spokes::test::ShowroomTest;

namespace {

TEST_F(ShowroomTest, ABoughtBicycleAndAChosenStuntLevelOpenTheirRideBehindTheLoadingScreen) {
  PrefKeys::kCurrency.Set(3000);
  ASSERT_TRUE(Open());
  SelectMode(GameMode::Stunts);
  Frame();
  VehicleSelection& showroom = Panel();
  showroom.Next();
  showroom.BuyVehicle();  // the Racer, 2500
  ASSERT_EQ(PrefKeys::kVehicle.Get(1), 1);
  showroom.Continue();
  LevelSelection& grid = StuntGrid();
  ASSERT_TRUE(grid.gameObject()->activeInHierarchy());
  Frame(30);  // the pop-in
  grid.levelButtons[0]->Click();
  ASSERT_TRUE(Shown(grid.loadingPanel));

  int frames = 0;
  while (!GameManager::instance && frames < 60 * 12) {
    Frame();
    ++frames;
  }
  ASSERT_TRUE(GameManager::instance) << "no ride after " << frames << " frames";
  // The loading screen stays up for its 5 s of game time.
  EXPECT_GE(frames, 5 * 60 - 2);
  GameManager& ride = *GameManager::instance;
  EXPECT_EQ(ride.currentMode, static_cast<int>(GameMode::Stunts));
  EXPECT_EQ(ride.currentLevel, 0);
  EXPECT_EQ(ride.currentVehicle, 1);
  ASSERT_TRUE(ride.bicycleObj);
  EXPECT_EQ(ride.bicycleObj->name.rfind("Racer", 0), 0u) << ride.bicycleObj->name;
  EXPECT_EQ(PrefKeys::kCurrency.Get(), 500);
}

}  // namespace
