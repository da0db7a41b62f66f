/*
 * Counts watched videos towards each offer and pays coins when the offer's number is reached. A
 * button press goes through WatchVideoBtnClicked to ShowRewardedAd, which leaves the offer's index
 * in Data_Container and asks for a video; the count moves only when WatchVideoSuccess is called.
 * The counts live in the preferences, and the labels are copies that Start and each success write.
 * Update checks every frame whether a video can be shown, so buttons and captions follow.
 */
#include "menus/store/WatchVideoStore.h"

#include <string>

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "engine/app/Application.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "menus/store/RewardedVideos.h"

namespace spokes {

namespace {
// Label lists may be shorter than the offers or have empty slots; such a label is skipped and the
// caller carries on.
void Show(const std::vector<Ref<Text>>& texts, size_t i, const std::string& value) {
  if (i < texts.size() && texts[i]) texts[i]->text = value;
}
}  // namespace

int WatchVideoStore::GetWatchedVideo(int i) const {
  return PrefKeys::kGetWatchVideo.Get(i);
}

void WatchVideoStore::SetWatchedVideo(int videoNo, int value) {
  PrefKeys::kGetWatchVideo.Set(videoNo, value);
}

void WatchVideoStore::UpdateWatchedVideosCountText() {
  for (size_t i = 0; i < watchedVideosCountText.size(); ++i)
    Show(watchedVideosCountText, i, std::to_string(GetWatchedVideo(static_cast<int>(i))));
}

void WatchVideoStore::UpdateTotalWatchedVideosCountText() {
  // Stops at the shorter list, so a surplus label keeps the text it already has.
  for (size_t i = 0; i < TotalWatchVideoText.size() && i < numberOfvideo.size(); ++i)
    Show(TotalWatchVideoText, i, std::to_string(numberOfvideo[i]));
}

bool WatchVideoStore::IsInternetAvailable() {
  return Application::internetReachability() != NetworkReachability::NotReachable;
}

// Checks the network here to show the message. ShowRewardedAd checks again because it can also be
// called directly, and then it returns silently.
void WatchVideoStore::WatchVideoBtnClicked(int value) {
  if (!IsInternetAvailable()) {
    if (erroPanel) erroPanel->SetActive(true);
    return;
  }
  ShowRewardedAd(value);
}

void WatchVideoStore::ShowRewardedAd(int rewardedAdId) {
  if (!IsInternetAvailable()) return;
  // Must be set before the video is requested: the payout is matched by this id, and a stale one
  // would credit another offer.
  Data_Container::currentRewardedAdId = rewardedAdId;
  // The policy may decline (switched off, too soon, nothing loaded): then nothing happens.
  RewardedVideos::Show();
}

// Asks for the index in both lists, because WatchVideoSuccess reads both without further checks.
bool WatchVideoStore::IsOffer(int i, const char* operation) const {
  if (i >= 0 && static_cast<size_t>(i) < numberOfvideo.size() &&
      static_cast<size_t>(i) < watchVideoReward.size())
    return true;
  Log::Error("WatchVideoStore on '{}': {}({}) names no offer (the store has {})",
             gameObject()->name, operation, i, numberOfvideo.size());
  return false;
}

void WatchVideoStore::WatchVideoSuccess(int videoNo) {
  if (!IsOffer(videoNo, "WatchVideoSuccess")) return;
  const size_t i = static_cast<size_t>(videoNo);
  int count = GetWatchedVideo(videoNo) + 1;
  SetWatchedVideo(videoNo, count);
  // For an offer of 3 videos, counts 1 and 2 are stored and shown; the third pays and starts again
  // at 0, so the offer can be earned repeatedly. Using >= also completes an offer whose stored
  // count is already past its number.
  if (count >= numberOfvideo[i]) {
    Data_Container::CoinsAddition(watchVideoReward[i]);
    count = 0;
    SetWatchedVideo(videoNo, count);
  }
  Show(watchedVideosCountText, i, std::to_string(count));
}

void WatchVideoStore::OpenWatchVideoStore() {
  if (storeInnerPanel) storeInnerPanel->SetActive(true);
}

void WatchVideoStore::BackButtonClick() {
  if (storeInnerPanel) storeInnerPanel->SetActive(false);
}

void WatchVideoStore::HideErrorPanel() {
  if (erroPanel) erroPanel->SetActive(false);
}

void WatchVideoStore::Start() {
  // A mismatch is only reported. With 4 video numbers and 3 rewards, IsOffer still accepts offers
  // 0 to 2.
  if (numberOfvideo.size() != watchVideoReward.size())
    Log::Error("WatchVideoStore on '{}': numberOfvideo has {} offers, watchVideoReward {}",
               gameObject()->name, numberOfvideo.size(), watchVideoReward.size());
  UpdateWatchedVideosCountText();
  UpdateTotalWatchedVideosCountText();
  for (size_t i = 0; i < watchVideoReward.size(); ++i)
    Show(rewardTextWatchVideo, i, std::to_string(watchVideoReward[i]) + " Coins");
  // Takes the holder's slot only when it is free, so a store already entered there keeps it.
  if (Data_Container* holder = Data_Container::Instance(); holder && !holder->watchVideoStore)
    holder->watchVideoStore = this;
  // Sets the buttons now, so they are right before the first Update.
  ShowAvailability();
}

void WatchVideoStore::Update() {
  ShowAvailability();
}

void WatchVideoStore::ShowAvailability() {
  // Asked once per pass, so all buttons and captions agree.
  const bool available = RewardedVideos::IsAvailable();
  for (const Ref<Button>& b : watchVideoButtons)
    if (b) b->interactable = available;
  const std::string label(available ? kWatchText : kNoVideoText);
  for (const Ref<Text>& t : watchVideoButtonTexts)
    if (t) t->text = label;
}

void WatchVideoStore::Fields(FieldVisitor& v) {
  Singleton<WatchVideoStore>::Fields(v);
  v.Field("numberOfvideo", numberOfvideo);
  v.Field("watchVideoReward", watchVideoReward);
  v.Field("watchedVideosCountText", watchedVideosCountText);
  v.Field("TotalWatchVideoText", TotalWatchVideoText);
  v.Field("rewardTextWatchVideo", rewardTextWatchVideo);
  v.Field("watchVideoButtons", watchVideoButtons);
  v.Field("watchVideoButtonTexts", watchVideoButtonTexts);
  v.Field("storeInnerPanel", storeInnerPanel);
  v.Field("erroPanel", erroPanel);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::WatchVideoStore,
                          [](spokes::TypeBuilder<spokes::WatchVideoStore>& t) {
                            using W = spokes::WatchVideoStore;
                            t.Method("WatchVideoBtnClicked", &W::WatchVideoBtnClicked);
                            t.Method("ShowRewardedAd", &W::ShowRewardedAd);
                            t.Method("WatchVideoSuccess", &W::WatchVideoSuccess);
                            t.Method("OpenWatchVideoStore", &W::OpenWatchVideoStore);
                            t.Method("BackButtonClick", &W::BackButtonClick);
                            t.Method("HideErrorPanel", &W::HideErrorPanel);
                            t.Method("UpdateWatchedVideosCountText",
                                     &W::UpdateWatchedVideosCountText);
                          });
