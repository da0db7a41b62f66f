#pragma once
// The bicycle showroom panel of the main menu. It shows one bicycle at a time in the 3D garage
// with three stat bars that glide to its values, steps through the bicycles, buys a locked one
// with coins from the wallet (never below zero) and continues to the level grid of the stored
// mode, or in free ride straight to the loading screen.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace spokes {

class VehicleSelection : public Behaviour {
  SPOKES_COMPONENT(VehicleSelection)
 public:
  // How far the stat bars close on their targets each frame.
  static constexpr float kBarApproach = 0.05f;

  Ref<GameObject> selectButton;  // Continue: shown for an owned bicycle
  Ref<GameObject> buyButton;     // Buy: shown for a locked one
  Ref<GameObject> modeSelectionPanel;
  Ref<GameObject> levelSelectionPanel;     // the stunt levels
  Ref<GameObject> levelSelectionPanelOne;  // the off-road levels, both off-road modes
  Ref<GameObject> notEnoughCashPanel;
  Ref<GameObject> garage;
  Ref<GameObject> nextButton, prevButton;
  Ref<Image> raceFillBar, brakeFillBar, handlingFillBar;
  Ref<Text> priceText;                       // the Buy button's caption
  std::vector<int> prices;                   // coins, by bicycle index
  std::vector<float> race, brake, handling;  // 0..1, by bicycle index
  std::vector<Ref<GameObject>> vehicles;     // the garage's models, by bicycle index
  Ref<GameObject> loadingPanel;              // its scene loader opens "GamePlay"
  Vector3 activePos{0, -0.96f, -3.5f};       // where the model on show stands (world)
  std::vector<std::string> names;            // shown in nameText, by bicycle index
  Ref<Text> nameText;                        // optional
  Ref<Text> notEnoughCashText;               // optional: how many coins are missing

  static VehicleSelection* Instance();

  int currentVehicle() const { return currentVehicle_; }
  const std::vector<bool>& vehiclesUnlocked() const { return vehiclesUnlocked_; }
  // "Buy: " followed by the price, the Buy button's caption.
  static std::string PriceCaption(int price);
  // What the not-enough-coins message says for a price and a balance below it.
  static std::string ShortfallMessage(int price, int balance);

  void Next();
  void Previous();
  void BuyVehicle();
  void CloseNotEnoughCashPanel();
  void Back();
  void Continue();

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int count() const { return static_cast<int>(vehicles.size()); }
  bool Owned(int i) const;
  float Stat(const std::vector<float>& values, int i) const;
  void ShowModel(int i, bool shown);
  void RefreshButtons();  // Continue or Buy with its price, and the arrows
  void ClickSound();

  int currentVehicle_ = 0;  // kept while the menu scene lives
  std::vector<bool> vehiclesUnlocked_;
  static inline Ref<VehicleSelection> _instance;
};

}  // namespace spokes
