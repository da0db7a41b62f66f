#pragma once
// The coin wallet ("Currency"), the event that tells coin displays to refresh, and the dispatch
// that turns a finished rewarded video or a claimed daily reward into coins.
#include "core/Singleton.h"
#include "engine/core/Event.h"

namespace spokes {

class Data_Container : public Singleton<Data_Container> {
  SPOKES_COMPONENT(Data_Container)
 public:
  // Raised by every write of Coins, also when the value did not change.
  Event<> onCoinsUpdate;
  // The reward the rewarded video now being shown will pay; set by every caller just before
  // asking for a video, and never reset by paying.
  static inline int currentRewardedAdId = 0;
  // The coin store's watch-video screen; it registers itself when it starts.
  Ref<Component> watchVideoStore;

  int Coins() const;
  void SetCoins(int value);

  static void CoinsAddition(int coins);  // balance of the live instance += coins
  void RewardedAdWatched();              // pays the reward named by currentRewardedAdId
  static void DailyRewardCallBack(int day, int reward);
  static void TimeRewardCallBack(int index);
  static void OnAchievementCallBack(int achievementId);

  void Start() override;
};

}  // namespace spokes
