/*
 * Writes a coin balance into an optional label whenever the panel is enabled, and offers handlers
 * to close the panel and to add a fixed reward.
 */
#include "menus/store/Store.h"

#include <string>

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void Store::Awake() {
  instance = this;
}

void Store::OnEnable() {
  if (!coinsText) return;
  Data_Container* wallet = Data_Container::Instance();
  // With no wallet object, the balance comes from the stored kCurrency instead.
  coinsText->text = std::to_string(wallet ? wallet->Coins() : PrefKeys::kCurrency.Get());
}

void Store::Back() {
  gameObject()->SetActive(false);
}

// The new total is stored even when there is no label: 200 becomes 500.
void Store::RewardUser() {
  const int coins = PrefKeys::kCoins.Get() + 300;
  PrefKeys::kCoins.Set(coins);
  if (coinsText) coinsText->text = std::to_string(coins);
}

void Store::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("coinsText", coinsText);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::Store, [](spokes::TypeBuilder<spokes::Store>& t) {
  t.Method("Back", &spokes::Store::Back);
  t.Method("RewardUser", &spokes::Store::RewardUser);
});
