/*
 * Covers the two listeners to stored state: SoundManager, which takes its effects volume from the
 * preferences when its scene loads, and CoinsUpdater, which shows the wallet's balance while
 * enabled. The sound tests load a small scene, so sources and clips are wired as they are from a
 * file. The coin tests build their objects in code, because what they check is the order in which
 * wallet and display come to life. In both fixtures the preferences are opened first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/CoinsUpdater.h"
#include "core/Data_Container.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempContent.h"

using namespace spokes;

namespace {

// The refs are resolved by id, not by object name. playOnAwake is off on both sources, so neither
// starts by itself and the list of played clips holds just what a test asked for.
const char* kSoundScene = R"({"objects":[{"name":"Sound","components":[
  {"type":"SoundManager","fields":{"bgAudioSource":{"ref":"music"},"soundsAudioSource":{"ref":"fx"},
     "coinPickClip":"coin","hitSound":"hit"}}],
  "children":[
    {"name":"Music","id":"music","components":[{"type":"AudioSource","fields":{"playOnAwake":false}}]},
    {"name":"Effects","id":"fx","components":[{"type":"AudioSource","fields":{"playOnAwake":false}}]}]}]})";

// The audio system is added before a scene is loaded, and the tests load the scene themselves so
// that they can store preferences first. content is declared before engine and so is destroyed
// after it.
class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    PlayerPrefs::OpenInMemory();
    engine.AddSystem(std::make_unique<AudioSystem>());
    content.Scene("Sound", kSoundScene);
  }
  ~SoundManagerTest() override { PlayerPrefs::Close(); }
  test::TempContent content;
  Engine engine;
};

TEST_F(SoundManagerTest, FreshInstallPlaysEffectsAtFullVolumeAndMusicAtHalf) {
  ASSERT_TRUE(SceneManager::LoadScene("Sound"));
  SoundManager* sm = SoundManager::instance.get();
  ASSERT_NE(sm, nullptr);
  EXPECT_FLOAT_EQ(sm->soundsAudioSource->volume, 1.0f);
  EXPECT_FLOAT_EQ(sm->bgAudioSource->volume, 0.5f);
  EXPECT_EQ(sm->gameObject()->scene(), &engine.persistentScene());
}

TEST_F(SoundManagerTest, StoredEffectsVolumeIsAppliedAndMusicStaysAtHalf) {
  // This has to come before the load, since the stored volume is picked up while the scene comes
  // to life.
  PlayerPrefs::SetFloat("SoundVolume", 0.3f);
  ASSERT_TRUE(SceneManager::LoadScene("Sound"));
  SoundManager* sm = SoundManager::instance.get();
  EXPECT_FLOAT_EQ(sm->soundsAudioSource->volume, 0.3f);
  // The music volume is fixed: SetMusicFx(0.9) leaves it at 0.5, whereas SetSoundFx takes effect
  // on its source at once.
  sm->SetMusicFx(0.9f);
  EXPECT_FLOAT_EQ(sm->bgAudioSource->volume, 0.5f);
  sm->SetSoundFx(0.7f);
  EXPECT_FLOAT_EQ(sm->soundsAudioSource->volume, 0.7f);
}

TEST_F(SoundManagerTest, OneShotsOverlapOnTheEffectsChannel) {
  ASSERT_TRUE(SceneManager::LoadScene("Sound"));
  SoundManager* sm = SoundManager::instance.get();
  // Both clips are asked for within one frame on one source. The second must not replace the
  // first, and the list keeps the order of the calls.
  sm->PlayOneShotClip(sm->coinPickClip);
  sm->PlayOneShotClip(sm->hitSound);
  engine.Frame(1.0 / 60);
  auto played = engine.GetSystem<AudioSystem>()->PlayedClips();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].clip, "coin");
  EXPECT_EQ(played[1].clip, "hit");
  EXPECT_TRUE(played[0].oneShot && played[1].oneShot);
  // The played list names the source by its object, Effects, and not by the id fx used in the
  // scene file.
  EXPECT_EQ(played[0].source, "Effects");
  EXPECT_TRUE(sm->soundsAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, ASecondSoundManagerInALaterSceneIsRemovedWithItsObject) {
  ASSERT_TRUE(SceneManager::LoadScene("Sound"));
  SoundManager* first = SoundManager::instance.get();
  // The additive load brings in another manager while the first is registered. The newcomer has to
  // give way, because others may hold the first one's pointer.
  ASSERT_TRUE(SceneManager::LoadScene("Sound", LoadSceneMode::Additive));
  engine.Frame(1.0 / 60);
  EXPECT_EQ(SoundManager::instance.get(), first);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
}

class CoinsUpdaterTest : public ::testing::Test {
 protected:
  CoinsUpdaterTest() {
    PlayerPrefs::OpenInMemory();
    engine.CreateScene("Menu");
  }
  ~CoinsUpdaterTest() override { PlayerPrefs::Close(); }
  // Returns the display on an inactive object, with its text already set. The caller activates it,
  // which is the moment it looks for the wallet, so a test decides whether the wallet exists by
  // then.
  CoinsUpdater* MakeDisplay(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    // Were the object active, CoinsUpdater would be enabled by AddComponent, before coinsText is
    // assigned below.
    go->SetActive(false);
    auto* text = go->AddComponent<Text>();
    auto* updater = go->AddComponent<CoinsUpdater>();
    updater->coinsText = text;
    return updater;
  }
  Engine engine;
};

TEST_F(CoinsUpdaterTest, EveryEnabledDisplayFollowsTheBalanceInTheSameFrame) {
  auto* wallet = GameObject::Create("Wallet")->AddComponent<Data_Container>();
  wallet->SetCoins(40);
  CoinsUpdater* a = MakeDisplay("A");
  CoinsUpdater* b = MakeDisplay("B");
  a->gameObject()->SetActive(true);
  b->gameObject()->SetActive(true);
  // Activation alone shows the balance, with no event since: the 40 was set before the display
  // existed.
  EXPECT_EQ(a->coinsText->text, "40");
  Data_Container::CoinsAddition(2);
  EXPECT_EQ(a->coinsText->text, "42");
  EXPECT_EQ(b->coinsText->text, "42");
  // Only b stops listening, so the next 8 coins take a from 42 to 50 and leave b at 42.
  b->SetEnabled(false);
  Data_Container::CoinsAddition(8);
  EXPECT_EQ(a->coinsText->text, "50");
  EXPECT_EQ(b->coinsText->text, "42");  // disabled displays stop following
  b->SetEnabled(true);
  EXPECT_EQ(b->coinsText->text, "50");  // and show the balance at once when re-enabled
}

TEST_F(CoinsUpdaterTest, DisplayEnabledBeforeAnyWalletStaysEmptyUntilReEnabled) {
  CoinsUpdater* display = MakeDisplay("Early");
  display->coinsText->text = "";
  // With no wallet yet there is nothing to follow, and the display does not look again by itself:
  // it misses the wallet's creation and the change to 7. Enabling is its only chance, which the
  // off and on below gives it.
  display->gameObject()->SetActive(true);
  auto* wallet = GameObject::Create("Wallet")->AddComponent<Data_Container>();
  wallet->SetCoins(7);
  EXPECT_EQ(display->coinsText->text, "");
  display->SetEnabled(false);
  display->SetEnabled(true);
  EXPECT_EQ(display->coinsText->text, "7");
}

TEST_F(CoinsUpdaterTest, DisplayWithoutATextShowsNothingAndDoesNotFail) {
  GameObject::Create("Wallet")->AddComponent<Data_Container>();
  // The object is active from the start, so the updater is enabled with no text and then gets the
  // event as well. Both paths have to cope with the null reference.
  auto* updater = GameObject::Create("NoText")->AddComponent<CoinsUpdater>();
  Data_Container::CoinsAddition(5);
  EXPECT_FALSE(updater->coinsText);
}

}  // namespace
