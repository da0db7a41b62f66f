#pragma once
// The coin store panel: shows the coin balance whenever it is shown.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace spokes {

class Store : public Behaviour {
  SPOKES_COMPONENT(Store)
 public:
  static inline Ref<Store> instance;  // the last store created
  Ref<Text> coinsText;

  void Back();        // hides the store panel
  void RewardUser();  // +300 on the separate "Coins" counter (not the wallet), and shows it

  void Awake() override;
  void OnEnable() override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
