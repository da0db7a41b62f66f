/*
 * Checks that preferences survive closing and reopening their file, and what callers get when the
 * file is unusable or no store is open. PlayerPrefs is one static store shared by the whole
 * process, so each test opens the store it needs and the fixture closes it afterwards.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "tests/engine/prefs/TempFolder.h"

namespace spokes {
namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  // Runs before folder_ is destroyed, so the database is closed while its folder still exists.
  void TearDown() override { PlayerPrefs::Close(); }
  spokes::testing::TempFolder folder_;
};

TEST_F(PlayerPrefsTest, ValuesWrittenInOneRunAreThereInTheNext) {
  ASSERT_TRUE(PlayerPrefs::Open(folder_ / "prefs.db"));
  EXPECT_EQ(PlayerPrefs::file(), folder_ / "prefs.db");
  PlayerPrefs::SetInt("Currency", 1500);
  PlayerPrefs::SetFloat("Sound", 0.25f);
  PlayerPrefs::SetString("Name", "rider");
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::IsOpen());

  ASSERT_TRUE(PlayerPrefs::Open(folder_ / "prefs.db"));
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1500);
  // 0.25 is exact in binary, so plain equality holds, and the default differs from it so that a
  // lost value would show.
  EXPECT_EQ(PlayerPrefs::GetFloat("Sound", 1.0f), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "rider");
  // "Sound" holds a float: reading it as an int gives the default 3, not 0.25 cut down to 0.
  EXPECT_EQ(PlayerPrefs::GetInt("Sound", 3), 3);
  PlayerPrefs::DeleteKey("Name");
  EXPECT_FALSE(PlayerPrefs::HasKey("Name"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
}

TEST_F(PlayerPrefsTest, OpeningAnotherStoreReplacesTheFirst) {
  ASSERT_TRUE(PlayerPrefs::Open(folder_ / "a.db"));
  PlayerPrefs::SetInt("Mode", 3);
  // No Close in between: opening a store lets go of the previous one by itself.
  PlayerPrefs::OpenInMemory();
  EXPECT_FALSE(PlayerPrefs::HasKey("Mode"));
  EXPECT_TRUE(PlayerPrefs::file().empty());
}

TEST_F(PlayerPrefsTest, UnusableFileKeepsTheRunGoingInMemory) {
  spokes::testing::WriteFile(folder_ / "file", "x");
  LogCapture errors;
  // Open returns false because "file" is no folder, yet a working store is left behind, as the
  // calls below show.
  EXPECT_FALSE(PlayerPrefs::Open(folder_ / "file" / "prefs.db"));
  EXPECT_TRUE(errors.Contains("will not be saved"));
  EXPECT_TRUE(PlayerPrefs::SetInt("Currency", 5));
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 5);
}

TEST_F(PlayerPrefsTest, UseWithoutAStoreReturnsDefaultsAndSaysSo) {
  // Makes sure that no store is open, whatever ran before.
  PlayerPrefs::Close();
  LogCapture errors;
  EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel", 2), 2);
  EXPECT_EQ(PlayerPrefs::GetString("Name", "x"), "x");
  EXPECT_FALSE(PlayerPrefs::SetInt("Currency", 10));
  EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
  // The message names both the call and the key, so the log leads to the caller that came too
  // early.
  EXPECT_TRUE(errors.Contains("PlayerPrefs.SetInt(\"Currency\")"));
  EXPECT_TRUE(errors.Contains("PlayerPrefs.GetInt(\"QualityLevel\")"));
}

}  // namespace
}  // namespace spokes
