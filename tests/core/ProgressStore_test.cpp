/*
 * Checks how progress, coins and rewards reach the preferences, mostly by writing through one side
 * and reading through the other: a component's setter against the literal key, or the literal key
 * against the key table. The fixture opens in-memory preferences and puts both components on one
 * object before each test. Rewards are chosen by the static currentRewardedAdId, which has to be
 * set before RewardedAdWatched is called. The last test builds its own engine, because the rule
 * for duplicate components shows itself when scenes are loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "core/Data_Container.h"
#include "core/DatabaseManager.h"
#include "core/MainThreadDispatcher.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempContent.h"

using namespace spokes;

namespace {

class ProgressStoreTest : public ::testing::Test {
 protected:
  ProgressStoreTest() {
    PlayerPrefs::OpenInMemory();
    // This is a static, so without the reset it would carry the id of an earlier test in the same
    // process into this one.
    Data_Container::currentRewardedAdId = 0;
    engine.CreateScene("Boot");
    GameObject* go = GameObject::Create("Progress");
    db = go->AddComponent<DatabaseManager>();
    data = go->AddComponent<Data_Container>();
  }
  ~ProgressStoreTest() override { PlayerPrefs::Close(); }
  Engine engine;
  DatabaseManager* db;
  Data_Container* data;
};

TEST_F(ProgressStoreTest, FreshInstallOpensTheFirstLevelOfEachModeAndOwnsOnlyBicycleZero) {
  EXPECT_EQ(DatabaseManager::instance.get(), db);
  EXPECT_EQ(db->GetCurrentMode(), 0);
  EXPECT_EQ(data->Coins(), 0);
  // An unlock value is the highest open button, not a count: the absent value 0 already opens
  // button 0 and keeps button 1 shut.
  for (int unlock : {db->GetStuntsLevelsUnlocked(), db->GetLevelsUnlockedOffRoad(),
                     db->GetLevelsUnlockedOffRoadRacing()}) {
    EXPECT_TRUE(DatabaseManager::IsLevelButtonOpen(0, unlock));
    EXPECT_FALSE(DatabaseManager::IsLevelButtonOpen(1, unlock));
  }
  for (int i = 1; i < 6; ++i) EXPECT_EQ(db->GetVehicleUnlocked(i), 0);
}

TEST_F(ProgressStoreTest, SelectionsAndUnlocksGoToTheirKeys) {
  DatabaseManager& d = *db;
  // Pairs a setter and a getter with the literal name of the key that both must use.
  struct Case {
    std::function<void(int)> set;
    std::function<int()> get;
    const char* key;
  };
  const std::vector<Case> cases = {
      {[&](int i) { d.SetCurrentMode(i); }, [&] { return d.GetCurrentMode(); }, "Mode"},
      {[&](int i) { d.SetCurrentLevel(i); }, [&] { return d.GetCurrentLevel(); }, "CurrentLevel"},
      {[&](int i) { d.SetCurrentVehicle(i); }, [&] { return d.GetCurrentVehicle(); },
       "CurrentVehicle"},
      {[&](int i) { d.SetStuntsLevelsUnlocked(i); }, [&] { return d.GetStuntsLevelsUnlocked(); },
       "LevelsUnlocked"},
      {[&](int i) { d.SetLevelsUnlockedOffRoad(i); }, [&] { return d.GetLevelsUnlockedOffRoad(); },
       "LevelsUnlockedOffRoad"},
      {[&](int i) { d.SetLevelsUnlockedOffRoadRacing(i); },
       [&] { return d.GetLevelsUnlockedOffRoadRacing(); }, "LevelsUnlockedOffRoadRacing"},
  };
  // The value rises with each case, from 3 for Mode to 8 for LevelsUnlockedOffRoadRacing, so a
  // getter or setter that used another row's key would give a different number.
  int value = 3;
  for (const Case& c : cases) {
    c.set(value);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), value) << c.key;
    EXPECT_EQ(c.get(), value) << c.key;
    ++value;
  }
  d.SetVehicleUnlocked(2);
  // The vehicle's index is appended to the key, so vehicle 2 is stored as 1 under Vehicle2.
  EXPECT_EQ(PlayerPrefs::GetInt("Vehicle2"), 1);
  EXPECT_EQ(d.GetVehicleUnlocked(2), 1);
}

// The stored keys are the save file's format: each name, type and absent value is checked here
// against literal text, so a typo in the table cannot pass unnoticed.
TEST_F(ProgressStoreTest, TheKeyTableHoldsEveryStoredKeyWithItsTypeAndAbsentValue) {
  struct IntKey {
    const PrefKey<int>& key;
    const char* stored;
    int absent;
  };
  // The absent value is read first, while nothing is stored. The 7 then goes in by literal name
  // and comes out through the key, and the 8 goes the other way, so a wrong name fails in either
  // direction. Neither number equals an absent value, so a default cannot pass for a stored one.
  for (const IntKey& c :
       {IntKey{PrefKeys::kMode, "Mode", 0}, IntKey{PrefKeys::kCurrentLevel, "CurrentLevel", 0},
        IntKey{PrefKeys::kCurrentVehicle, "CurrentVehicle", 0},
        IntKey{PrefKeys::kLevelsUnlocked, "LevelsUnlocked", 0},
        IntKey{PrefKeys::kLevelsUnlockedOffRoad, "LevelsUnlockedOffRoad", 0},
        IntKey{PrefKeys::kLevelsUnlockedOffRoadRacing, "LevelsUnlockedOffRoadRacing", 0},
        IntKey{PrefKeys::kCurrency, "Currency", 0}, IntKey{PrefKeys::kCoins, "Coins", 0},
        IntKey{PrefKeys::kControls, "Controls", 0},
        IntKey{PrefKeys::kQualityLevel, "QualityLevel", 2},
        IntKey{PrefKeys::kPrivacyPolicy, "PrivacyPolicy", 0},
        IntKey{PrefKeys::kIsConsentSetted, "IsConsentSetted", 0},
        IntKey{PrefKeys::kConsentValue, "ConsentValue", 0}}) {
    EXPECT_EQ(c.key.Get(), c.absent) << c.stored;
    PlayerPrefs::SetInt(c.stored, 7);
    EXPECT_EQ(c.key.Get(), 7) << c.stored << " is read under its stored name, as an int";
    c.key.Set(8);
    EXPECT_EQ(PlayerPrefs::GetInt(c.stored), 8) << c.stored;
  }
  struct FloatKey {
    const PrefKey<float>& key;
    const char* stored;
    float absent;
  };
  for (const FloatKey& c : {FloatKey{PrefKeys::kSound, "Sound", 1.0f},
                            FloatKey{PrefKeys::kSoundVolume, "SoundVolume", 1.0f}}) {
    EXPECT_EQ(c.key.Get(), c.absent) << c.stored;
    // 0.25 has an exact binary form, so the comparison below can be for equality.
    PlayerPrefs::SetFloat(c.stored, 0.25f);
    EXPECT_EQ(c.key.Get(), 0.25f) << c.stored << " is read under its stored name, as a float";
  }
  struct IndexedKey {
    const IndexedPrefKey<int>& key;
    const char* stored3;
  };
  for (const IndexedKey& c :
       {IndexedKey{PrefKeys::kVehicle, "Vehicle3"},
        IndexedKey{PrefKeys::kGetWatchVideo, "GetWatchVideo3"},
        IndexedKey{PrefKeys::kIsUnlocked, "isUnlocked3"},
        IndexedKey{PrefKeys::kIsAchievementClaimed, "isAchievementClaimed3"}}) {
    // Index 4 is read after index 3 was set to 1: a key that ignored its index would return 1
    // there.
    EXPECT_EQ(c.key.Get(3), 0) << c.stored3;
    c.key.Set(3, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(c.stored3), 1) << c.stored3;
    EXPECT_EQ(c.key.Get(4), 0) << c.stored3 << ": the index is part of the name";
  }
}

TEST_F(ProgressStoreTest, ASettingsFirstStartWritesItsValueOnlyWhenAbsent) {
  // Deleting the key first makes sure the write below starts from an absent value, whatever setup
  // has stored.
  PlayerPrefs::DeleteKey("Sound");
  PrefKeys::kSound.WriteIfAbsent();
  EXPECT_TRUE(PlayerPrefs::HasKey("Sound"));
  EXPECT_EQ(PlayerPrefs::GetFloat("Sound"), 1.0f);
  PrefKeys::kSound.Set(0.3f);
  PrefKeys::kSound.WriteIfAbsent();
  EXPECT_EQ(PrefKeys::kSound.Get(), 0.3f) << "the player's own volume stays";
}

TEST_F(ProgressStoreTest, UnlockValueUOpensButtonsZeroToU) {
  // With u = 5, buttons 0 to 5 are open and 6 to 25 shut. Even the largest value, 24, leaves
  // button 25 shut, so both outcomes are tested for each u.
  for (int u : {0, 1, 5, 24})
    for (int j = 0; j < 26; ++j) EXPECT_EQ(DatabaseManager::IsLevelButtonOpen(j, u), j <= u);
}

TEST_F(ProgressStoreTest, EveryWalletWriteRaisesTheEventEvenWhenUnchanged) {
  int raised = 0;
  data->onCoinsUpdate.Subscribe(this, [&] { ++raised; });
  // The balance is 0 already, yet the event must fire: listeners may count on one event per write,
  // not one per change.
  data->SetCoins(0);
  EXPECT_EQ(raised, 1);
  Data_Container::CoinsAddition(25);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 25);
  PlayerPrefs::SetInt("Coins", 300);  // the coin store's separate counter
  EXPECT_EQ(data->Coins(), 25);
}

TEST_F(ProgressStoreTest, RewardedVideoPaysByIdAndTheIdIsNotReset) {
  struct Case {
    int id;
    int paid;
  };
  // The ids are matched exactly and not as a threshold: 999 pays 1000 coins while its neighbour
  // 1000 pays none.
  for (Case c :
       {Case{999, 1000}, Case{9999, 1000}, Case{0, 0}, Case{1, 0}, Case{-5, 0}, Case{1000, 0}}) {
    // Starting from 0 makes the balance after the call equal to what this one id paid.
    data->SetCoins(0);
    Data_Container::currentRewardedAdId = c.id;
    data->RewardedAdWatched();
    EXPECT_EQ(data->Coins(), c.paid) << "id " << c.id;
  }
  data->SetCoins(0);
  Data_Container::currentRewardedAdId = 9999;
  // Two calls with the same id pay twice, 1000 + 1000. Since the id stays at 9999, code that wants
  // another reward has to set a new id first.
  data->RewardedAdWatched();
  data->RewardedAdWatched();
  EXPECT_EQ(data->Coins(), 2000);
  EXPECT_EQ(Data_Container::currentRewardedAdId, 9999);
}

// Keeps the offer number of each call in order, so a test can tell no call, one call and a
// repeated call apart.
struct FakeWatchVideoStore : Behaviour {
  SPOKES_COMPONENT(FakeWatchVideoStore)
 public:
  std::vector<int> successes;
  void WatchVideoSuccess(int offer) { successes.push_back(offer); }
};
// The registration gives the method a name it can be called by without knowledge of this C++ type.
SPOKES_REGISTER_COMPONENT(FakeWatchVideoStore, [](TypeBuilder<FakeWatchVideoStore>& t) {
  t.Method("WatchVideoSuccess", &FakeWatchVideoStore::WatchVideoSuccess);
});

TEST_F(ProgressStoreTest, RewardIdZeroGoesToAnActiveWatchVideoScreenOnly) {
  Data_Container::currentRewardedAdId = 0;
  data->RewardedAdWatched();  // no screen registered: nothing
  auto* store = GameObject::Create("Store")->AddComponent<FakeWatchVideoStore>();
  data->watchVideoStore = store;
  // The reference is set but its object is inactive, so the reward must be dropped. It is not kept
  // for later either: after reactivation the list holds a single 0 from the one new call.
  store->gameObject()->SetActive(false);
  data->RewardedAdWatched();
  EXPECT_TRUE(store->successes.empty());
  store->gameObject()->SetActive(true);
  data->RewardedAdWatched();
  EXPECT_THAT(store->successes, ::testing::ElementsAre(0));
  // Id 0 goes to the screen alone and adds no coins to the wallet.
  EXPECT_EQ(data->Coins(), 0);
}

TEST_F(ProgressStoreTest, DailyRewardPaysDaysZeroToSixOnly) {
  struct Case {
    int day;
    int paid;
  };
  // Days 0 and 6 are the two ends of the paid range, and 7 and -1 lie just outside it. The amount
  // comes from the caller, so 50 is paid unchanged or not at all.
  for (Case c : {Case{0, 50}, Case{6, 50}, Case{7, 0}, Case{-1, 0}}) {
    data->SetCoins(0);
    Data_Container::DailyRewardCallBack(c.day, 50);
    EXPECT_EQ(data->Coins(), c.paid) << "day " << c.day;
  }
}

TEST_F(ProgressStoreTest, TimedRewardIsLoggedAtErrorLevelAndPaysNothing) {
  // The capture has to exist before the call, or the message would be gone when it is looked for.
  LogCapture capture;
  Data_Container::TimeRewardCallBack(3);
  EXPECT_TRUE(capture.Contains("Claimed Time Reward With Index : 3"));
  EXPECT_EQ(data->Coins(), 0);
}

TEST_F(ProgressStoreTest, RewardQueuedFromAnotherThreadPaysOnTheMainThread) {
  Data_Container::currentRewardedAdId = 999;
  // Both lambdas copy the Ref, so neither depends on this test's locals, and the inner one tests
  // it when it runs, because the component may have been destroyed between queueing and running.
  Ref<Data_Container> live = data;
  std::thread adNetwork([live] {
    MainThreadDispatcher::Enqueue([live] {
      if (live) live->RewardedAdWatched();
    });
  });
  // After the join the job is certainly queued, so a balance still at 0 shows that Enqueue did not
  // run it on the calling thread. The next frame runs it and pays 1000.
  adNetwork.join();
  EXPECT_EQ(data->Coins(), 0);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(data->Coins(), 1000);
}

TEST(SingletonRule, SecondCopyInALoadedSceneLosesItsComponentAndTheSurvivorIsFoundAgain) {
  test::TempContent content;
  const char* scene = R"({"objects":[{"name":"Wallet","components":[
      {"type":"Data_Container","fields":{"dontDestroyOnLoad":true}},
      {"type":"DatabaseManager"}]}]})";
  // Menu brings the wallet in twice, and the empty Other between the two loads replaces the first
  // Menu. The wallet gets through that only because it was moved to the persistent scene.
  content.Scene("Menu", scene);
  content.Scene("Other", R"({"objects":[]})");
  PlayerPrefs::OpenInMemory();
  Engine engine;
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  engine.Frame(1.0 / 60);
  Data_Container* first = Data_Container::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->scene(), &engine.persistentScene());
  ASSERT_TRUE(SceneManager::LoadScene("Other"));
  ASSERT_TRUE(SceneManager::LoadScene("Menu", LoadSceneMode::Additive));  // brings a second copy
  engine.Frame(1.0 / 60);
  EXPECT_EQ(FindObjectsOfType<Data_Container>().size(), 1u);  // the copy's component is gone
  // Read before Instance() is called again, so the null seen here is the state that the removal
  // left behind.
  EXPECT_EQ(Data_Container::registered(), nullptr);  // its removal cleared the registration
  EXPECT_EQ(Data_Container::Instance(), first);      // and the survivor is found again
  // The second DatabaseManager must not take over the instance: it still is the one on the
  // surviving object.
  EXPECT_EQ(DatabaseManager::instance.get(), first->GetComponent<DatabaseManager>());
  PlayerPrefs::Close();
}

}  // namespace
