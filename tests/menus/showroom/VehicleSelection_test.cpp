// The bicycle showroom panel: prices and stat bars per bicycle, stepping through the bicycles,
// buying with and without enough coins, and where Continue and Back lead in each mode.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "riding/rider/RiderSeat.h"
#include "tests/menus/showroom/ShowroomFixture.h"

using namespace spokes;
using spokes::test::ShowroomTest;

namespace {

// Drives the panel by calling its handlers directly (Next, Previous, BuyVehicle, Continue, Back),
// then checks what is shown and what reaches the store. Open() comes first in each test, because
// Panel() dereferences a pointer that only Open fills; SelectMode then stores the mode and shows
// the panel. The tests of buying and of Continue keep one opened scene for their whole table and
// call FreshInstall before each case, so the mode, the coins and the ownership must be set after
// it or they would be lost with the old store.
class Showroom : public ShowroomTest {
 protected:
  // Steps forward only: it does nothing when the panel already stands at i or beyond. Next stays
  // put on the last bicycle, so an i past the end would loop for ever.
  void ShowBicycle(int i) {
    while (Panel().currentVehicle() < i) Panel().Next();
  }
  static int Coins() { return Data_Container::Instance()->Coins(); }
  static void SetCoins(int c) { Data_Container::Instance()->SetCoins(c); }
  // Shown looks at the whole hierarchy, so a button under a hidden parent counts as not shown even
  // if its own flag is on.
  bool BuyShown() const { return Shown(Panel().buyButton); }
  bool ContinueShown() const { return Shown(Panel().selectButton); }
  // Every panel closed and an empty store, as on the first start.
  void FreshInstall() {
    for (const Ref<GameObject>& p : {Panel().levelSelectionPanel, Panel().levelSelectionPanelOne,
                                     Panel().loadingPanel, Panel().notEnoughCashPanel})
      p->SetActive(false);
    // Hidden while the store is replaced, so that the SetActive(true) in the next SelectMode is a
    // real change from hidden to shown.
    Panel().gameObject()->SetActive(false);
    PlayerPrefs::Close();
    PlayerPrefs::OpenInMemory();
  }
};

struct BicycleCase {
  int index;
  const char* name;
  int price;
};

TEST_F(Showroom, EachBicycleShowsItsPriceAndItsBarsGlideToItsStats) {
  ASSERT_TRUE(Open());
  SelectMode(GameMode::Stunts);
  VehicleSelection& v = Panel();
  const BicycleCase cases[] = {
      {0, "ROADSTER", 0}, {1, "RACER", 2500}, {2, "MOUNTAIN", 6000}, {3, "FREERIDE", 12000}};
  // An ASSERT, since the loop below indexes vehicles, prices and stats up to 3.
  ASSERT_EQ(v.vehicles.size(), 4u);
  for (const BicycleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShowBicycle(c.index);
    ASSERT_EQ(v.currentVehicle(), c.index);
    EXPECT_EQ(v.prices[c.index], c.price);
    EXPECT_EQ(v.nameText->text, c.name);
    // A fresh install owns only the first bicycle; the others offer Buy at their price.
    EXPECT_EQ(ContinueShown(), c.index == 0);
    EXPECT_EQ(BuyShown(), c.index != 0);
    if (c.index != 0) {
      EXPECT_EQ(v.priceText->text, "Buy: " + std::to_string(c.price));
    }
    // Checks the three other bicycles too, so one left standing after a step is caught.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(v.vehicles[i]), i == c.index);

    // Each frame the bar closes 5% of the remaining gap: it never jumps to its value.
    const float start = v.raceFillBar->fillAmount();
    const float target = v.race[c.index];
    // Exactly one frame: a bar at 0 with a target of 0.8 must read 0.04. After the first bicycle
    // the start is the value the previous one settled at, so bars may also have to fall.
    Frame();
    EXPECT_NEAR(v.raceFillBar->fillAmount(), start + (target - start) * 0.05f, 1e-5);
    // After 201 steps 0.95^201 of the gap is left, about 0.00003, well inside the 1e-3 tolerance.
    Frame(200);
    EXPECT_NEAR(v.raceFillBar->fillAmount(), target, 1e-3);
    EXPECT_NEAR(v.brakeFillBar->fillAmount(), v.brake[c.index], 1e-3);
    EXPECT_NEAR(v.handlingFillBar->fillAmount(), v.handling[c.index], 1e-3);
  }
}

TEST_F(Showroom, StatsAreFractionsAndDearerBicyclesAreBetterOverall) {
  ASSERT_TRUE(Open());
  const VehicleSelection& v = Panel();
  // Below any sum of positive stats, so the first bicycle passes without a case of its own.
  float previous = -1;
  for (size_t i = 0; i < v.vehicles.size(); ++i) {
    for (float s : {v.race[i], v.brake[i], v.handling[i]}) {
      EXPECT_GT(s, 0);
      EXPECT_LE(s, 1);
    }
    // The first has no predecessor, and i - 1 would wrap round, as i is unsigned.
    if (i > 0) {
      EXPECT_GT(v.prices[i], v.prices[i - 1]);
    }
    const float overall = v.race[i] + v.brake[i] + v.handling[i];
    EXPECT_GT(overall, previous) << "bicycle " << i;
    previous = overall;
  }
}

TEST_F(Showroom, ArrowsStopAtBothEndsAndStillClick) {
  ASSERT_TRUE(Open());
  SelectMode(GameMode::Stunts);
  VehicleSelection& v = Panel();
  EXPECT_FALSE(Shown(v.prevButton));
  EXPECT_TRUE(Shown(v.nextButton));
  int clicks = Clicks();
  v.Previous();  // on the first: a click, nothing else
  EXPECT_EQ(v.currentVehicle(), 0);
  // Raises the expected count by one and compares, so a missing click and a double one both fail.
  EXPECT_EQ(Clicks(), ++clicks);
  ShowBicycle(3);
  // Read again because the steps made by ShowBicycle may have clicked too.
  clicks = Clicks();
  EXPECT_FALSE(Shown(v.nextButton));
  EXPECT_TRUE(Shown(v.prevButton));
  v.Next();
  EXPECT_EQ(v.currentVehicle(), 3);
  EXPECT_EQ(Clicks(), clicks + 1);
  while (v.currentVehicle() > 0) v.Previous();
  EXPECT_FALSE(Shown(v.prevButton));
  EXPECT_TRUE(Shown(v.nextButton));
  EXPECT_TRUE(Shown(v.vehicles[0]));
  EXPECT_FALSE(Shown(v.vehicles[1]));
}

struct BuyCase {
  const char* what;
  int coins;  // the balance before buying bicycle 2 (6000)
  bool bought;
  int after;  // the balance after
};

// The wallet is tried on both sides of the price: 6000 buys and leaves 0, while 5999 is refused,
// stays 5999 and must be answered with "1 more".
TEST_F(Showroom, BuyingPaysFromTheWalletOnlyWhenItHoldsThePrice) {
  const BuyCase cases[] = {
      {"plenty", 10000, true, 4000},
      {"exactly the price", 6000, true, 0},
      {"one coin short", 5999, false, 5999},
      {"nothing", 0, false, 0},
  };
  ASSERT_TRUE(Open());
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.what);
    FreshInstall();
    SelectMode(GameMode::Stunts);
    SetCoins(c.coins);
    ShowBicycle(2);
    // Played counts the clips since the scene began, earlier cases included, so only the
    // difference tells what this purchase did.
    const int purchases = Played("purchase");
    Panel().BuyVehicle();
    EXPECT_EQ(Coins(), c.after);
    EXPECT_EQ(PrefKeys::kVehicle.Get(2), c.bought ? 1 : 0);
    EXPECT_EQ(Played("purchase"), purchases + (c.bought ? 1 : 0));
    EXPECT_EQ(ContinueShown(), c.bought);
    EXPECT_EQ(BuyShown(), !c.bought);
    EXPECT_EQ(Shown(Panel().notEnoughCashPanel), !c.bought);
    if (!c.bought) {
      const std::string& message = Panel().notEnoughCashText->text;
      EXPECT_NE(message.find("6000"), std::string::npos) << message;
      EXPECT_NE(message.find(std::to_string(6000 - c.coins) + " more"), std::string::npos)
          << message;
      Panel().CloseNotEnoughCashPanel();
      EXPECT_FALSE(Shown(Panel().notEnoughCashPanel));
    }
    // Bought or not, the store says the same when the panel is shown again.
    Panel().Back();
    // No FreshInstall in between: the panel is closed and shown again on the same store, so
    // ownership has to outlast the closing, and the panel has to come back on the bicycle it was
    // left at.
    SelectMode(GameMode::Stunts);
    EXPECT_EQ(Panel().currentVehicle(), 2);
    EXPECT_EQ(ContinueShown(), c.bought);
    EXPECT_EQ(Panel().vehiclesUnlocked()[2], c.bought);
  }
}

// The 5000 coins would cover the price of 2500 twice. A second payment would leave 0, so a balance
// still at 2500 shows that ownership stopped it and not a lack of coins.
TEST_F(Showroom, ABicycleIsNeverPaidForTwice) {
  ASSERT_TRUE(Open());
  SelectMode(GameMode::Stunts);
  SetCoins(5000);
  ShowBicycle(1);
  Panel().BuyVehicle();
  EXPECT_EQ(Coins(), 2500);
  Panel().BuyVehicle();  // a second press before the button has gone
  EXPECT_EQ(Coins(), 2500);
}

// Each row has exactly one destination set; the test compares all three panels, so opening a wrong
// one as well as the right one fails.
struct ContinueCase {
  GameMode mode;
  bool toStunts, toOffroad, toLoading;
};

TEST_F(Showroom, ContinueLeadsToTheModesGridOrInFreeRideStraightToLoading) {
  const ContinueCase cases[] = {
      {GameMode::Free, false, false, true},
      {GameMode::Stunts, true, false, false},
      {GameMode::Offroad, false, true, false},
      {GameMode::OffroadRacing, false, true, false},
  };
  ASSERT_TRUE(Open());
  for (const ContinueCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    FreshInstall();
    // Ownership is written straight to the store, after FreshInstall and before the panel is
    // shown, so Continue can be tried on the last bicycle without buying it.
    PrefKeys::kVehicle.Set(3, 1);
    SelectMode(c.mode);
    ShowBicycle(3);
    Panel().Continue();
    EXPECT_EQ(Shown(Panel().levelSelectionPanel), c.toStunts);
    EXPECT_EQ(Shown(Panel().levelSelectionPanelOne), c.toOffroad);
    EXPECT_EQ(Shown(Panel().loadingPanel), c.toLoading);
    // These three read activeSelf, not Shown: each object must have been switched off itself, not
    // merely be hidden by a parent.
    EXPECT_FALSE(Panel().gameObject()->activeSelf());
    EXPECT_FALSE(Panel().garage->activeSelf());
    EXPECT_FALSE(Panel().vehicles[3]->activeSelf());
    // Every mode rides the bicycle on show, free ride included.
    EXPECT_EQ(PrefKeys::kCurrentVehicle.Get(), 3);
  }
}

TEST_F(Showroom, BackReturnsToTheModePanelAndTheMenusOwnLook) {
  ASSERT_TRUE(Open());
  // A fog colour for the menu, set before SelectMode because showing the garage puts the garage's
  // own fog in its place. Back must bring back exactly this value.
  RenderSettings::environment().fogColor = Color(0.5f, 0.6f, 0.7f, 1);
  SelectMode(GameMode::Offroad);
  const Color garageFog = Panel().garage->GetComponentInChildren<RenderSettings>()->fogColor;
  EXPECT_EQ(RenderSettings::environment().fogColor, garageFog);
  Panel().Back();
  EXPECT_TRUE(Shown(Panel().modeSelectionPanel));
  EXPECT_FALSE(Panel().gameObject()->activeSelf());
  EXPECT_FALSE(Panel().garage->activeSelf());
  EXPECT_EQ(RenderSettings::environment().fogColor, Color(0.5f, 0.6f, 0.7f, 1));
}

TEST_F(Showroom, BicyclesOnShowStandStillWithTheirRiderAndTurnWithTheTable) {
  ASSERT_TRUE(Open());
  SelectMode(GameMode::Stunts);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ShowBicycle(i);
    Frame(2);
    auto* stand = Panel().vehicles[i]->GetComponent<ShowroomBicycle>();
    // Stops here if the stand or its model is missing, as the next line dereferences it.
    ASSERT_TRUE(stand && stand->model);
    GameObject& bicycle = *stand->model;
    // No live body anywhere: nothing of it is simulated.
    for (Rigidbody* body : bicycle.GetComponentsInChildren<Rigidbody>(true))
      EXPECT_EQ(body->body(), nullptr) << body->gameObject()->name;
    RiderSeat* seat = bicycle.GetComponentInChildren<RiderSeat>(true);
    ASSERT_NE(seat, nullptr);
    EXPECT_TRUE(seat->seated);
    const Vector3 before = bicycle.transform()->position();
    const float heading = bicycle.transform()->eulerAngles().y;
    Frame(120);
    // The place must hold while the heading changes, so the bicycle turns on the spot and does not
    // circle the table's centre.
    EXPECT_LT(glm::distance(bicycle.transform()->position(), before), 1e-3f);
    EXPECT_NEAR(bicycle.transform()->position().y, Panel().activePos.y, 1e-3);
    // Brings the difference into 0 to 360, as the heading may pass 360 on the way: from 350 to 22
    // gives -328, then 32, which is also the turn expected in 120 frames.
    const float turned = std::fmod(bicycle.transform()->eulerAngles().y - heading + 360.0f, 360.0f);
    EXPECT_GT(turned, 10.0f);  // two seconds of a 16-degree-a-second table
  }
}

}  // namespace
