/*
 * Exercises a store panel that counts watched reward videos and pays coins on the third, keeping
 * count and coins in a preferences file. The fixture supplies the outside world: network state and
 * video supply are callbacks that read its fields. A request runs from the button through the
 * video policy and stores a reward id; the test then reports the video as watched, and that id
 * decides whether the store counts it. Closing the engine and the file and opening both again
 * shows what is really saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "menus/store/RewardedVideos.h"
#include "menus/store/Store.h"
#include "menus/store/WatchVideoStore.h"
#include "tests/menus/MenuPieceScene.h"

using namespace spokes;

namespace {

// Has to find hidden objects too, since the tests look up StorePanel after switching it off.
GameObject* Find(const char* name) {
  return test::FindInCanvas(name);
}

// The store panel of the main menu, in a scene of its own, with a rewarded-video policy the
// test controls. Prefs live in a file, so a test can close the game and start it again.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    prefsFile = content.root() / "prefs.db";
    PlayerPrefs::Open(prefsFile);
    test::WriteMenuPieceScene(content, "Store");
    // The callbacks capture the fixture and read its fields on each call, so a test changes the
    // network or the video supply by assigning a field.
    Application::SetReachabilityProvider([this] { return reachability; });
    // The first callback answers whether a video is ready; the second shows one and tells whether
    // it did. `videosShown` goes up on each call of the second, even when no video is loaded.
    RewardedVideos::SetPolicy([this] { return videoLoaded; },
                              [this] {
                                ++videosShown;
                                return videoLoaded;
                              });
    Start();
  }
  ~StoreTest() override {
    // The engine goes first, while the callbacks and the preferences its objects may use still
    // exist. The callbacks are then cleared because they hold a pointer to this fixture and would
    // outlive it.
    engine.reset();
    RewardedVideos::SetPolicy({}, {});
    Application::SetReachabilityProvider({});
    PlayerPrefs::Close();
  }
  // A method of its own because ASSERT macros return from the function and cannot be used in a
  // constructor.
  void Start() {
    engine = std::make_unique<Engine>();
    ASSERT_TRUE(SceneManager::LoadScene("Menu")) << SceneManager::LastError();
    OpenStore();
  }
  void Restart() {
    // The engine is destroyed before the file is closed, and the file is open again before the new
    // engine starts, so what the new game shows was read back from disk.
    engine.reset();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(prefsFile));
    Start();
  }
  void OpenStore() {
    Find("StorePanel")->SetActive(true);
    engine->RunFrames(2);
    // Fetched anew on each opening: after a restart the old pointer refers to an object that went
    // with the old engine.
    store = WatchVideoStore::Instance();
    ASSERT_NE(store, nullptr);
  }
  // The network reports that the player watched the video to the end.
  void VideoWatched() {
    // The report carries no reward id; the one in currentRewardedAdId is used.
    Data_Container::Instance()->RewardedAdWatched();
    engine->RunFrames(1);
  }
  std::string Shown(const char* object) { return Find(object)->GetComponent<Text>()->text; }

  test::TempContent content;
  std::filesystem::path prefsFile;
  std::unique_ptr<Engine> engine;
  WatchVideoStore* store = nullptr;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool videoLoaded = true;
  int videosShown = 0;
};

TEST_F(StoreTest, ThirdWatchedVideoPaysTheOfferAndTheCountSurvivesARestart) {
  Data_Container::Instance()->SetCoins(40);
  EXPECT_EQ(Shown("OfferReward"), "500 Coins");
  EXPECT_EQ(Shown("OfferTotal"), "3");
  struct Step {
    bool restartFirst;
    const char* shown;
    int coins;
  };
  // The count goes 1, 2, then the third video pays 500 on top of 40 and sets it back to 0. The
  // fourth video starts a new round at 1 and pays nothing.
  const Step steps[] = {{false, "1", 40}, {true, "2", 40}, {true, "0", 540}, {false, "1", 540}};
  for (const Step& s : steps) {
    if (s.restartFirst) Restart();
    Find("FreeCoinsButton")->GetComponent<Button>()->Click();
    Find("WatchVideoButton")->GetComponent<Button>()->Click();
    EXPECT_EQ(Data_Container::currentRewardedAdId, 0);
    VideoWatched();
    EXPECT_EQ(Shown("OfferWatched"), s.shown);
    EXPECT_EQ(Data_Container::Instance()->Coins(), s.coins);
  }
  EXPECT_EQ(videosShown, 4);
  Restart();
  EXPECT_EQ(Shown("OfferWatched"), "1");
  EXPECT_EQ(Shown("StoreCoins"), "540");
}

TEST_F(StoreTest, WithoutANetworkTheRequestShowsTheMessageAndStoresNoRewardId) {
  // A value the request would not write, so finding it unchanged shows that no id was stored.
  Data_Container::currentRewardedAdId = 999;
  reachability = NetworkReachability::NotReachable;
  store->WatchVideoBtnClicked(0);
  EXPECT_TRUE(store->erroPanel->activeSelf());
  EXPECT_EQ(Data_Container::currentRewardedAdId, 999);
  EXPECT_EQ(videosShown, 0);
  Find("NoNetworkOk")->GetComponent<Button>()->Click();
  EXPECT_FALSE(store->erroPanel->activeSelf());
}

TEST_F(StoreTest, WithoutALoadedVideoTheOfferSaysSoAndCannotBePressed) {
  videoLoaded = false;
  store->OpenWatchVideoStore();
  engine->RunFrames(1);
  EXPECT_FALSE(Find("WatchVideoButton")->GetComponent<Button>()->interactable);
  EXPECT_EQ(Find("WatchVideoButton")->GetComponentInChildren<Text>()->text,
            WatchVideoStore::kNoVideoText);
  videoLoaded = true;
  // One frame is enough for the button to follow the video supply, without opening the offer
  // again.
  engine->RunFrames(1);
  EXPECT_TRUE(Find("WatchVideoButton")->GetComponent<Button>()->interactable);
  EXPECT_EQ(Find("WatchVideoButton")->GetComponentInChildren<Text>()->text,
            WatchVideoStore::kWatchText);
}

TEST_F(StoreTest, NoPolicyMeansNoVideoAndNoPayment) {
  // With empty callbacks both queries answer false, and a click then changes neither the count nor
  // the coins.
  RewardedVideos::SetPolicy({}, {});
  EXPECT_FALSE(RewardedVideos::IsAvailable());
  EXPECT_FALSE(RewardedVideos::Show());
  store->WatchVideoBtnClicked(0);
  EXPECT_EQ(PrefKeys::kGetWatchVideo.Get(0), 0);
  EXPECT_EQ(Data_Container::Instance()->Coins(), 0);
}

TEST_F(StoreTest, OnlyRewardIdZeroReachesTheStoreAndOnlyWhileItIsShown) {
  Data_Container::currentRewardedAdId = 1;
  VideoWatched();
  EXPECT_EQ(PrefKeys::kGetWatchVideo.Get(0), 0);
  EXPECT_EQ(PrefKeys::kGetWatchVideo.Get(1), 0);

  Data_Container::currentRewardedAdId = 0;
  Find("StorePanel")->SetActive(false);
  VideoWatched();
  EXPECT_EQ(PrefKeys::kGetWatchVideo.Get(0), 0);
  store->SetEnabled(false);
  Find("StorePanel")->SetActive(true);
  VideoWatched();
  EXPECT_EQ(PrefKeys::kGetWatchVideo.Get(0), 0);
  store->SetEnabled(true);
  VideoWatched();
  // A final count of 1 shows that the reports made while the panel was hidden or the component
  // disabled were dropped, not saved for later.
  EXPECT_EQ(PrefKeys::kGetWatchVideo.Get(0), 1);
}

TEST_F(StoreTest, AnUnknownOfferIsReportedAndPaysNothing) {
  LogCapture errors;
  // One id beyond the offers and one below zero, each of which logs its own error.
  store->WatchVideoSuccess(5);
  store->WatchVideoSuccess(-1);
  EXPECT_EQ(errors.Count("names no offer"), 2u);
  EXPECT_EQ(Data_Container::Instance()->Coins(), 0);
}

TEST_F(StoreTest, RewardUserFillsTheSeparateCounterAndLeavesTheWalletAlone) {
  Data_Container::Instance()->SetCoins(70);
  Store::instance->RewardUser();
  Store::instance->RewardUser();
  // Each call adds 300 to a saved counter separate from the wallet, which stays at 70. The
  // StoreCoins label then shows this counter.
  EXPECT_EQ(PrefKeys::kCoins.Get(), 600);
  EXPECT_EQ(Data_Container::Instance()->Coins(), 70);
  EXPECT_EQ(Shown("StoreCoins"), "600");
  Find("StoreBack")->GetComponent<Button>()->Click();
  EXPECT_FALSE(Find("StorePanel")->activeSelf());
}

}  // namespace
