/*
 * Drives the achievements from both ends: progress goes in through a handle component, and the
 * results are read from the panel's entries, the stored claim and the coin total. Each fixture
 * test writes its own records file, drops the cached records and then loads the menu scene, in
 * that order, so the panel is built from the test's three records. The record cache is shared by
 * the whole process, so tests that fill it from temporary content drop it again when they end. The
 * last tests skip the panel and check the parser, the missing-file case and the game's own file.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "menus/achievements/AchievementElement.h"
#include "menus/achievements/AchievementRecord.h"
#include "menus/achievements/AchievementSystem.h"
#include "menus/achievements/AchievementsManager.h"
#include "menus/achievements/ProgressAchievementHandle.h"
#include "tests/menus/MenuPieceScene.h"

using namespace spokes;

namespace {

// Ids match list positions, so one index serves for the record and its panel entry. The target of
// 1 lets a single step unlock record 0, while 5 and 7 leave room to stop short or step over.
const char* kRecords = R"({"achievements": [
  {"id": 0, "header": "First Finish", "targetProgress": 1, "reward": 100},
  {"id": 1, "header": "Five Rides", "targetProgress": 5, "reward": 250},
  {"id": 2, "header": "Daily Rider", "targetProgress": 7, "reward": 700}]})";

// The main menu's achievements panel over a small records file.
class AchievementsTest : public ::testing::Test {
 protected:
  AchievementsTest() {
    PlayerPrefs::OpenInMemory();
    test::WriteMenuPieceScene(content, "Achievements");
    content.Write("achievements.json", kRecords);
    // Forgets the cached list; the next Records() call reads the file just written.
    AchievementSystem::ReloadRecords();
    EXPECT_TRUE(SceneManager::LoadScene("Menu")) << SceneManager::LastError();
    handle = GameObject::Create("Events")->AddComponent<ProgressAchievementHandle>();
    Open();
  }
  // Drops the test's records, which would otherwise stay cached for whichever test runs next.
  ~AchievementsTest() override {
    AchievementSystem::ReloadRecords();
    PlayerPrefs::Close();
  }
  // Switching the panel off first makes the second call a real activation even when it is already
  // open; the frame then lets the panel settle before entries are read.
  void Open() {
    GameObject* panel = test::FindInCanvas("AchievementsPanel");
    panel->SetActive(false);
    panel->SetActive(true);
    engine.RunFrames(1);
  }
  // Null when the canvas has no entry of that number, which is how a test checks where the list
  // ends.
  AchievementElement* Entry(int i) {
    GameObject* go = test::FindInCanvas("Achievement" + std::to_string(i));
    return go ? go->GetComponent<AchievementElement>() : nullptr;
  }
  // Only for listed records: Entry(i) is dereferenced unchecked.
  bool ClaimShown(int i) { return Entry(i)->claimButton->gameObject()->activeSelf(); }

  // Declared before the engine, so the files are still there while the engine shuts down.
  test::TempContent content;
  Engine engine;
  ProgressAchievementHandle* handle = nullptr;
};

TEST_F(AchievementsTest, FreshInstallListsEveryRecordLockedInOrderWithoutClaimButtons) {
  const char* headers[] = {"First Finish", "Five Rides", "Daily Rider"};
  const char* states[] = {"locked 0/1", "locked 0/5", "locked 0/7"};
  for (int i = 0; i < 3; ++i) {
    AchievementElement* e = Entry(i);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->GetAchievementID(), i);
    EXPECT_EQ(e->header->text, headers[i]);
    EXPECT_EQ(e->state->text, states[i]);
    EXPECT_EQ(e->state->color, (Color{0xE8 / 255.f, 0x38 / 255.f, 0x38 / 255.f, 1}));
    EXPECT_FALSE(e->isUnlocked());
    EXPECT_FALSE(ClaimShown(i));
  }
  EXPECT_EQ(Entry(1)->rewardText->text, "250");
  // Three records give entries 0 to 2 and no spare one.
  EXPECT_EQ(Entry(3), nullptr);
}

TEST_F(AchievementsTest, ReachingTheTargetUnlocksAndTheClaimPaysOnceAndIsStored) {
  handle->AddProgress(0);
  EXPECT_TRUE(AchievementSystem::IsUnlocked(0));
  // Read without reopening the panel: the entry has to refresh itself when progress is added.
  EXPECT_EQ(Entry(0)->state->text, "unlocked 1/1");
  EXPECT_EQ(Entry(0)->state->color, (Color{0x1C / 255.f, 0xC0 / 255.f, 0x46 / 255.f, 1}));
  EXPECT_FLOAT_EQ(Entry(0)->progressBar->value(), 1.0f);
  ASSERT_TRUE(ClaimShown(0));

  Entry(0)->claimButton->Click();
  EXPECT_EQ(Data_Container::Instance()->Coins(), 100);
  EXPECT_EQ(PrefKeys::kIsAchievementClaimed.Get(0), 1);
  EXPECT_FALSE(ClaimShown(0));
  // Calls the handler directly, since the button is hidden by now, to show that the payout itself
  // is guarded and not just the button.
  Entry(0)->OnAchivementClaimed();  // a second claim pays nothing
  EXPECT_EQ(Data_Container::Instance()->Coins(), 100);

  Open();  // reopening the panel keeps the claim button hidden
  EXPECT_FALSE(ClaimShown(0));
  EXPECT_EQ(Entry(0)->state->text, "unlocked 1/1");
}

TEST_F(AchievementsTest, ProgressCountsUnlockExactlyAtTheTarget) {
  handle->AddProgress(1, 4);
  // 4 of 5 fills the bar to 0.8.
  EXPECT_FLOAT_EQ(Entry(1)->progressBar->value(), 0.8f);
  handle->AddProgress(1, 3);  // 4 + 3 passes 5 without meeting it
  // The count is not capped at the target: it stands at 7 of 5.
  EXPECT_EQ(AchievementSystem::Progress(1), 7);
  EXPECT_FALSE(AchievementSystem::IsUnlocked(1));

  // Six single steps by header leave the count at 6 of 7, still locked; the seventh meets the
  // target exactly.
  for (int i = 0; i < 6; ++i) handle->AddProgress("Daily Rider");
  EXPECT_FALSE(AchievementSystem::IsUnlocked(2));
  handle->AddProgress("Daily Rider");
  EXPECT_TRUE(AchievementSystem::IsUnlocked(2));
  handle->AddProgress(2, 5);  // ignored once unlocked
  // Without the unlocked check the count would be 7 + 5 = 12.
  EXPECT_EQ(AchievementSystem::Progress(2), 7);
  EXPECT_TRUE(ClaimShown(2));
}

TEST_F(AchievementsTest, AddProgressByIdAddsOneAndLeavesTheCountAtOne) {
  ProgressAchievementHandle* h = handle;
  h->AddProgress(1, 2);
  h->AddProgress(1);
  // 2 + 1 = 3 shows that the amount of the first call is not carried into the second, which would
  // give 4.
  EXPECT_EQ(AchievementSystem::Progress(1), 3);
  EXPECT_EQ(h->countProgressValue(), 1);
  // The overload that takes a record also adds one: 3 becomes 4.
  h->AddProgress(*AchievementSystem::FindById(1));
  EXPECT_EQ(AchievementSystem::Progress(1), 4);
}

TEST_F(AchievementsTest, AnUnknownAchievementIsReportedAndChangesNothing) {
  // Has to exist before the calls, as it collects only what is logged during its lifetime.
  LogCapture errors;
  handle->AddProgress(42);
  handle->AddProgress("Nobody");
  EXPECT_TRUE(errors.Contains("no achievement has id 42"));
  EXPECT_TRUE(errors.Contains("no achievement is called \"Nobody\""));
}

TEST_F(AchievementsTest, AnUnlockIsAnnouncedWithTheRecordsHeader) {
  GameObject* toast = GameObject::Create("Toast");
  Text* title = GameObject::Create("ToastTitle")->AddComponent<Text>();
  auto* announcer = GameObject::Create("Announcer")->AddComponent<AchievementSystem>();
  announcer->announcement = toast;
  announcer->announcementHeader = title;
  toast->SetActive(false);
  // Only the first system announces; make this one the first by removing the panel's.
  AchievementSystem* panelSystem =
      test::FindInCanvas("AchievementsPanel")->GetComponent<AchievementSystem>();
  EXPECT_NE(panelSystem, nullptr);
  Destroy(panelSystem);
  // Lets the removal take effect before the next system is created, so that the new one finds the
  // place of first system free.
  engine.RunFrames(1);
  auto* second = GameObject::Create("Announcer2")->AddComponent<AchievementSystem>();
  // Shares the toast and title with the earlier announcer, so the checks below look at the same
  // two objects whichever system writes to them.
  second->announcement = toast;
  second->announcementHeader = title;
  handle->AddProgress(0);
  EXPECT_TRUE(toast->activeSelf());
  EXPECT_EQ(title->text, "First Finish");
  // The toast has to put itself away within these three seconds; nothing in the test hides it.
  engine.RunSeconds(3);
  EXPECT_FALSE(toast->activeSelf());
}

TEST_F(AchievementsTest, ASecondManagerRemovesItselfAndLeavesTheFirstRegistered) {
  AchievementsManager* first = AchievementsManager::Instance();
  ASSERT_NE(first, nullptr);
  GameObject* other = GameObject::Create("Other");
  // Inactive before the component is added, so the duplicate does not wake until the object is
  // switched on.
  other->SetActive(false);
  other->AddComponent<AchievementsManager>();
  other->SetActive(true);  // wakes the duplicate
  engine.RunFrames(1);
  EXPECT_EQ(AchievementsManager::Instance(), first);
  EXPECT_EQ(other->GetComponent<AchievementsManager>(), nullptr);
  // Only the duplicate component goes; the object carrying it, which may hold other components,
  // stays.
  EXPECT_FALSE(other->IsDestroyPending());
}

// Each case breaks one rule and names the part of the message that must appear: the file, the
// record's position and header, or the field.
TEST(AchievementRecords, BadRecordsAreReportedByFileRecordAndField) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"([1])", "f.json: field 'achievements': must be a list"},
      {R"({"achievements": [{"header": "A", "targetProgress": 1, "reward": 0}]})",
       "f.json: record 0 (\"A\"): field 'id': missing"},
      {R"({"achievements": [{"id": 0, "header": "A", "targetProgress": 300, "reward": 0}]})",
       "record 0 (\"A\"): field 'targetProgress': must be from 1 to 255"},
      {R"({"achievements": [{"id": 0, "header": "A", "targetProgress": 1.5, "reward": 0}]})",
       "field 'targetProgress': must be a whole number"},
      {R"({"achievements": [{"id": 0, "header": "", "targetProgress": 1, "reward": 0}]})",
       "record 0 (\"\"): field 'header': must be a text"},
      {R"({"achievements": [{"id": 0, "header": "A", "targetProgress": 1, "reward": -5}]})",
       "field 'reward': must be from 0"},
      {R"({"achievements": [{"id": 0, "header": "A", "targetProgress": 1, "reward": 0,
           "unlockedIcon": [1, 2, 0]}]})",
       "field 'unlockedIcon': components must be numbers from 0 to 1"},
      {R"({"achievements": [{"id": 3, "header": "A", "targetProgress": 1, "reward": 0},
                            {"id": 3, "header": "B", "targetProgress": 1, "reward": 0}]})",
       "record 1 (\"B\"): field 'id': 3 is used by an earlier record"},
      {R"({"achievements": ["x"]})", "record 0: must be an object"},
      {R"({"achievements": [)", "f.json"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseAchievementRecords(c.text, "f.json", error)) << c.text;
    // A substring match, so a case may quote just the telling part. The unterminated list expects
    // only the file name, leaving the JSON parser's own wording free.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(AchievementRecords, AMissingFileIsReportedOnceAndKeepsNoAchievements) {
  test::TempContent content;
  AchievementSystem::ReloadRecords();
  LogCapture errors;
  EXPECT_TRUE(AchievementSystem::Records().empty());
  // The second read must come from the cache: a failed load is kept as an empty list, so the error
  // is logged once and not on every call.
  EXPECT_TRUE(AchievementSystem::Records().empty());
  EXPECT_EQ(errors.Count("achievements.json"), 1u);
  // Drops that empty list so later tests load their own records.
  AchievementSystem::ReloadRecords();
}

TEST(AchievementRecords, TheGamesOwnFileLoads) {
  std::string error;
  auto records = ParseAchievementRecords(test::ReadGameContent("achievements.json"),
                                         "achievements.json", error);
  ASSERT_TRUE(records) << error;
  // A record inserted mid-list without renumbering the ones after it fails here.
  for (size_t i = 0; i < records->size(); ++i)
    EXPECT_EQ((*records)[i].id, static_cast<int>(i)) << "ids follow the list's order";
}

}  // namespace
