#pragma once
// The watch-video screen of the coin store: offers that pay a fixed number of coins once a fixed
// number of rewarded videos has been watched towards them. The count towards each offer is kept
// under "GetWatchVideo" + offer index, so it survives restarts.
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace spokes {

class WatchVideoStore : public Singleton<WatchVideoStore> {
  SPOKES_COMPONENT(WatchVideoStore)
 public:
  static constexpr std::string_view kNoVideoText = "NO VIDEO AVAILABLE";
  static constexpr std::string_view kWatchText = "WATCH VIDEO";

  // Per offer i, all of the same length.
  std::vector<int> numberOfvideo;     // videos to watch for offer i
  std::vector<int> watchVideoReward;  // coins paid when offer i completes
  std::vector<Ref<Text>> watchedVideosCountText;
  std::vector<Ref<Text>> TotalWatchVideoText;
  std::vector<Ref<Text>> rewardTextWatchVideo;  // "500 Coins"
  // The offers' buttons and their labels: a button is pressable only while a video can be shown,
  // and its label says when none is available.
  std::vector<Ref<Button>> watchVideoButtons;
  std::vector<Ref<Text>> watchVideoButtonTexts;
  Ref<GameObject> storeInnerPanel;  // the watch-video screen proper
  Ref<GameObject> erroPanel;        // shown when there is no network

  int GetWatchedVideo(int i) const;
  void SetWatchedVideo(int videoNo, int value);
  void UpdateWatchedVideosCountText();
  void UpdateTotalWatchedVideosCountText();
  void WatchVideoBtnClicked(int value);   // an offer's button
  void ShowRewardedAd(int rewardedAdId);  // stores the reward id and asks for a video
  void WatchVideoSuccess(int videoNo);    // a video towards offer videoNo was watched to the end
  void OpenWatchVideoStore();
  void BackButtonClick();
  void HideErrorPanel();  // the no-network message's OK button
  static bool IsInternetAvailable();

  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

 private:
  bool IsOffer(int i, const char* operation) const;  // logs an index outside the offers
  void ShowAvailability();
};

}  // namespace spokes
