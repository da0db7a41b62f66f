#pragma once
// A text that always shows the current coin balance while it is enabled.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace spokes {

class CoinsUpdater : public Behaviour {
  SPOKES_COMPONENT(CoinsUpdater)
 public:
  Ref<Text> coinsText;

  void UpdateCoins();  // shows the balance in plain decimal, when both the text and a wallet exist
  void OnEnable() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
