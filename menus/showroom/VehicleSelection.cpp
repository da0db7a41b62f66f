/*
 * Runs the showroom from one index, currentVehicle_: the model in the garage, the stat bars, the
 * name and the choice between Buy and Continue all follow from it. OnEnable fits the index to the
 * list, shows its model and fills vehiclesUnlocked_, which the other methods then consult through
 * Owned. Next and Previous move the index one step and redraw. BuyVehicle records the purchase in
 * that list and in the preferences and takes the coins from the wallet. Continue stores the index
 * for the ride and swaps the panel for a level grid or the loading panel.
 */
#include "menus/showroom/VehicleSelection.h"

#include <algorithm>

#include "core/Data_Container.h"
#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "menus/showroom/ShowroomCalls.h"

namespace spokes {

using ShowroomCalls::SetActive;

void VehicleSelection::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("selectButton", selectButton);
  v.Field("buyButton", buyButton);
  v.Field("modeSelectionPanel", modeSelectionPanel);
  v.Field("levelSelectionPanel", levelSelectionPanel);
  v.Field("levelSelectionPanelOne", levelSelectionPanelOne);
  v.Field("notEnoughCashPanel", notEnoughCashPanel);
  v.Field("garage", garage);
  v.Field("nextButton", nextButton);
  v.Field("prevButton", prevButton);
  v.Field("raceFillBar", raceFillBar);
  v.Field("brakeFillBar", brakeFillBar);
  v.Field("handlingFillBar", handlingFillBar);
  v.Field("priceText", priceText);
  v.Field("prices", prices);
  v.Field("race", race);
  v.Field("brake", brake);
  v.Field("handling", handling);
  v.Field("vehicles", vehicles);
  v.Field("loadingPanel", loadingPanel);
  v.Field("activePos", activePos);
  v.Field("names", names);
  v.Field("nameText", nameText);
  v.Field("notEnoughCashText", notEnoughCashText);
}

// Searches the scene on the first call and keeps what it finds; OnDestroy clears the reference, so
// a later call searches again.
VehicleSelection* VehicleSelection::Instance() {
  if (!_instance) _instance = FindObjectOfType<VehicleSelection>();
  return _instance.get();
}

std::string VehicleSelection::PriceCaption(int price) {
  return "Buy: " + std::to_string(price);
}

// Expects a balance below the price, which BuyVehicle checks first: for a price of 500 and a
// balance of 320 it asks for 180 more coins.
std::string VehicleSelection::ShortfallMessage(int price, int balance) {
  return "This bicycle costs " + std::to_string(price) + " coins and you have " +
         std::to_string(balance) + ".\nWin " + std::to_string(price - balance) +
         " more coins in the levels to buy it.";
}

// ---- set-up ----------------------------------------------------------------------------------

void VehicleSelection::Awake() {
  // Only reports a short list and leaves its length alone, so code that reads these lists must
  // test the index itself. With 5 bicycles and 3 prices, bicycles 3 and 4 cost 0.
  const auto check = [&](const char* field, size_t size) {
    if (size < vehicles.size())
      Log::Error(
          "VehicleSelection on '{}': field '{}' has {} entries for {} bicycles; the rest "
          "count as 0",
          gameObject()->name, field, size, vehicles.size());
  };
  check("prices", prices.size());
  check("race", race.size());
  check("brake", brake.size());
  check("handling", handling.size());
  for (size_t i = 0; i < prices.size(); ++i)
    if (prices[i] < 0) {
      Log::Error("VehicleSelection on '{}': field 'prices[{}]' is {}; a price is never below 0",
                 gameObject()->name, i, prices[i]);
      // BuyVehicle sets the wallet to balance - price, so a negative price would add coins.
      prices[i] = 0;
    }
  // A placeholder until OnEnable fills in the real ownership; up to then only bicycle 0 counts as
  // owned.
  vehiclesUnlocked_.assign(std::max(prices.size(), vehicles.size()), false);
  SetActive(prevButton, false);
}

void VehicleSelection::OnEnable() {
  if (vehicles.empty()) {
    Log::Error("VehicleSelection on '{}': field 'vehicles' is empty; there is nothing to show",
               gameObject()->name);
    return;
  }
  // The index survives closing the panel, so it is fitted to the list again. The empty check has
  // to come first: with no bicycles the upper bound would be -1, below the lower one, which
  // std::clamp does not allow.
  currentVehicle_ = std::clamp(currentVehicle_, 0, count() - 1);
  ShowModel(currentVehicle_, true);
  // Ownership is asked afresh at each opening. Browsing and buying then work on this copy, which
  // is why BuyVehicle has to update it as well as the preferences.
  vehiclesUnlocked_.assign(vehicles.size(), false);
  for (int i = 0; i < count(); ++i)
    vehiclesUnlocked_[static_cast<size_t>(i)] = ShowroomCalls::VehicleOwned(i);
  // The buttons follow the bicycle on show from the start, so a purchase made since the panel
  // was last open, or a scene that shows the wrong button, cannot offer Continue on a bicycle
  // the player does not own.
  RefreshButtons();
}

void VehicleSelection::OnDestroy() {
  // Clears the shared reference only when it points to this panel, so destroying one panel does
  // not drop the reference to another.
  if (_instance.get() == this) _instance = nullptr;
}

// ---- every frame -----------------------------------------------------------------------------

void VehicleSelection::Update() {
  // Closes 5 percent of the remaining gap on each call, so a bar starts fast and slows near its
  // target: from 0 towards 1 it goes to 0.05, then 0.0975.
  const auto approach = [](const Ref<Image>& bar, float target) {
    if (bar) bar->SetFillAmount(bar->fillAmount() + (target - bar->fillAmount()) * kBarApproach);
  };
  approach(raceFillBar, Stat(race, currentVehicle_));
  approach(brakeFillBar, Stat(brake, currentVehicle_));
  approach(handlingFillBar, Stat(handling, currentVehicle_));
}

// Keeps configured values within the 0..1 a bar can show, and gives 0 for a bicycle the list does
// not reach, so its bar empties.
float VehicleSelection::Stat(const std::vector<float>& values, int i) const {
  return i >= 0 && i < static_cast<int>(values.size()) ? std::clamp(values[i], 0.0f, 1.0f) : 0;
}

// ---- browsing --------------------------------------------------------------------------------

bool VehicleSelection::Owned(int i) const {
  // Bicycle 0 is owned without a lookup, so the player has one to continue with before buying
  // anything. For the others the range test must come first, as it guards the access to the list.
  return i == 0 || (i >= 0 && i < static_cast<int>(vehiclesUnlocked_.size()) &&
                    vehiclesUnlocked_[static_cast<size_t>(i)]);
}

// The position is set at every showing, so a hidden model may stand anywhere in the garage. An
// index out of range or an empty slot is ignored.
void VehicleSelection::ShowModel(int i, bool shown) {
  if (i < 0 || i >= count() || !vehicles[i]) return;
  vehicles[i]->SetActive(shown);
  if (shown) vehicles[i]->transform()->SetPosition(activePos);
}

// Call this after every change of currentVehicle_ or of ownership. The arrows disappear at the
// ends: with 5 bicycles, Next is hidden at index 4 and Previous at index 0.
void VehicleSelection::RefreshButtons() {
  const bool owned = Owned(currentVehicle_);
  SetActive(selectButton, owned);
  SetActive(buyButton, !owned);
  // BuyVehicle uses the same rule for a missing price, so the caption and the charge agree.
  const int price = currentVehicle_ < static_cast<int>(prices.size()) ? prices[currentVehicle_] : 0;
  if (!owned && priceText) priceText->text = PriceCaption(price);
  SetActive(nextButton, currentVehicle_ < count() - 1);
  SetActive(prevButton, currentVehicle_ > 0);
  if (nameText && currentVehicle_ < static_cast<int>(names.size()))
    nameText->text = names[currentVehicle_];
}

void VehicleSelection::ClickSound() {
  ShowroomCalls::Play(&SoundManager::buttonClickClip);
}

void VehicleSelection::Next() {
  ClickSound();
  // There is no wrap-around: at the last bicycle the click sounds and nothing moves.
  if (currentVehicle_ >= count() - 1) return;
  // The old model must be hidden while the index still points at it; otherwise both models would
  // stand at activePos.
  ShowModel(currentVehicle_, false);
  ++currentVehicle_;
  ShowModel(currentVehicle_, true);
  RefreshButtons();
}

void VehicleSelection::Previous() {
  ClickSound();
  // Mirrors Next and stops at bicycle 0.
  if (currentVehicle_ <= 0) return;
  ShowModel(currentVehicle_, false);
  --currentVehicle_;
  ShowModel(currentVehicle_, true);
  RefreshButtons();
}

// ---- buying ----------------------------------------------------------------------------------

void VehicleSelection::BuyVehicle() {
  ClickSound();
  // This also covers an empty list, where count() is 0 and even index 0 is out of range.
  if (currentVehicle_ < 0 || currentVehicle_ >= count()) return;
  if (Owned(currentVehicle_)) {
    // Only a stale Buy button gets here: never charge twice for the same bicycle.
    RefreshButtons();
    return;
  }
  Data_Container* wallet = Data_Container::Instance();
  if (!wallet) {
    Log::Error("VehicleSelection on '{}': there is no wallet (Data_Container) to pay with",
               gameObject()->name);
    return;
  }
  const int price = currentVehicle_ < static_cast<int>(prices.size()) ? prices[currentVehicle_] : 0;
  const int balance = wallet->Coins();
  // An exact balance is enough: 500 coins buy a bicycle priced 500 and leave 0. Smaller balances
  // return here, which keeps the subtraction below from going under zero.
  if (balance < price) {
    if (notEnoughCashText) notEnoughCashText->text = ShortfallMessage(price, balance);
    SetActive(notEnoughCashPanel, true);
    return;
  }
  vehiclesUnlocked_[static_cast<size_t>(currentVehicle_)] = true;
  SetActive(buyButton, false);
  SetActive(selectButton, true);
  // vehiclesUnlocked_ is rebuilt at the next OnEnable, so the purchase is also written to the
  // preferences.
  PrefKeys::kVehicle.Set(currentVehicle_, 1);
  wallet->SetCoins(balance - price);
  ShowroomCalls::Play(&SoundManager::purchaseClip);
}

void VehicleSelection::CloseNotEnoughCashPanel() {
  SetActive(notEnoughCashPanel, false);
}

// ---- leaving ---------------------------------------------------------------------------------

void VehicleSelection::Back() {
  // The index is left alone, so opening the panel again shows the same bicycle.
  gameObject()->SetActive(false);
  ShowModel(currentVehicle_, false);
  SetActive(garage, false);
  SetActive(modeSelectionPanel, true);
  ClickSound();
}

void VehicleSelection::Continue() {
  // Tested before anything is stored, so a bicycle that is not owned never reaches kCurrentVehicle
  // from here.
  if (!Owned(currentVehicle_)) {
    Log::Warn("VehicleSelection: bicycle {} is not owned; it cannot be ridden", currentVehicle_);
    RefreshButtons();
    return;
  }
  const int mode = ShowroomCalls::StoredMode();
  Ref<GameObject> grid;
  switch (static_cast<GameMode>(mode)) {
    case GameMode::Free:
      // The ride takes the stored bicycle: store the one on show here too, or free ride would
      // start on whatever bicycle was chosen last time.
      PrefKeys::kCurrentVehicle.Set(currentVehicle_);
      // Free ride goes straight to loading without a level grid, so normal game speed is set here.
      Time::SetTimeScale(1);
      SetActive(loadingPanel, true);
      ShowModel(currentVehicle_, false);
      gameObject()->SetActive(false);
      SetActive(garage, false);
      return;
    case GameMode::Stunts:
      grid = levelSelectionPanel;
      break;
    case GameMode::Offroad:
    case GameMode::OffroadRacing:
      grid = levelSelectionPanelOne;
      break;
    // Returns before any panel is touched, so the player stays in the showroom and can still go
    // back.
    default:
      Log::Error("VehicleSelection: the stored mode {} is no play mode; nothing to continue to",
                 mode);
      return;
  }
  SetActive(grid, true);
  gameObject()->SetActive(false);
  ShowModel(currentVehicle_, false);
  SetActive(garage, false);
  ClickSound();
  PrefKeys::kCurrentVehicle.Set(currentVehicle_);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::VehicleSelection,
                          [](spokes::TypeBuilder<spokes::VehicleSelection>& t) {
                            using V = spokes::VehicleSelection;
                            t.Method("Next", &V::Next);
                            t.Method("Previous", &V::Previous);
                            t.Method("BuyVehicle", &V::BuyVehicle);
                            t.Method("CloseNotEnoughCashPanel", &V::CloseNotEnoughCashPanel);
                            t.Method("Back", &V::Back);
                            t.Method("Continue", &V::Continue);
                          });
