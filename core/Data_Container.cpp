/*
 * Keeps the coin balance in preferences and routes rewards into it. Payments end in SetCoins,
 * whose event makes displays read the balance again; the static entry points first look up the
 * live instance.
 */
#include "core/Data_Container.h"

#include <string>

#include "core/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace spokes {

int Data_Container::Coins() const {
  return PrefKeys::kCurrency.Get();
}

void Data_Container::SetCoins(int value) {
  PrefKeys::kCurrency.Set(value);
  // Raised after the store is written, so subscribers that call Coins() see the new value.
  onCoinsUpdate.Invoke();
}

void Data_Container::CoinsAddition(int coins) {
  Data_Container* d = Instance();
  if (!d) {
    Log::Error("CoinsAddition({}): no Data_Container in the loaded scenes; nothing was paid",
               coins);
    return;
  }
  d->SetCoins(d->Coins() + coins);
}

void Data_Container::RewardedAdWatched() {
  switch (currentRewardedAdId) {
    case 0: {
      Component* store = watchVideoStore.get();
      // The store is known just as a Component, so its method is called by name, and it is skipped
      // while inactive.
      if (store && store->isActiveAndEnabled() && store->gameObject()->activeInHierarchy())
        TypeRegistry::Get().Invoke(*store, "WatchVideoSuccess", 0);
      break;
    }
    case 999:
    // Both ids pay the same: a balance of 250 becomes 1250.
    case 9999:
      SetCoins(Coins() + 1000);
      break;
    default:
      break;  // ids without an entry pay nothing
  }
}

void Data_Container::DailyRewardCallBack(int day, int reward) {
  // Days run from 0 to 6; others pay nothing.
  if (day >= 0 && day <= 6) CoinsAddition(reward);
}

void Data_Container::TimeRewardCallBack(int index) {
  Log::Error("Claimed Time Reward With Index : {}", index);
}

void Data_Container::OnAchievementCallBack(int achievementId) {
  (void)achievementId;
}

void Data_Container::Start() {
  DontDestroyOnLoad(gameObject());
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::Data_Container,
                          [](spokes::TypeBuilder<spokes::Data_Container>& t) {
                            t.Method("RewardedAdWatched",
                                     &spokes::Data_Container::RewardedAdWatched);
                          });
