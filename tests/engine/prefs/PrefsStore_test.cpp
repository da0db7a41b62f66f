/*
 * Checks a preferences store kept in an SQLite file: what it stores, which keys and types it
 * answers for, and what it does when the file cannot be used. The value tests mostly work on an
 * in-memory store, while the damage tests plant bytes, databases, logs or FIFOs in a temporary
 * folder and then open the store on them. Those tests look at three things together: the returned
 * pointer, the files left in the folder and the captured log lines. A LogCapture has to exist
 * before the Open it observes, and a store has to be closed before its file is replaced.
 */
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/log/LogCapture.h"
#include "tests/engine/prefs/TempFolder.h"

namespace spokes {
namespace {

namespace fs = std::filesystem;
using spokes::testing::ReadFile;
using spokes::testing::TempFolder;
using spokes::testing::WriteFile;

class PrefsStoreTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder_ / "prefs.db"; }
  // The old store is destroyed before the file is opened again, so the values read afterwards must
  // come from disk and not from a connection that is still alive. The caller's pointer is null
  // until the result is assigned back to it.
  std::unique_ptr<PrefsStore> Reopen(std::unique_ptr<PrefsStore>& store) {
    store.reset();
    return PrefsStore::Open(File());
  }
  // Every file in the folder whose name starts with "prefs.db.corrupt-".
  std::vector<fs::path> SetAsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      const std::string name = entry.path().filename().string();
      // A log or shared-memory file that moved along with a bad main file is left out, so one
      // damaged store counts as one entry even when two or three files were moved.
      if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  // As a fixture member it outlives the locals of a test body, so stores held there are closed
  // before the folder is deleted.
  TempFolder folder_;
};

TEST_F(PrefsStoreTest, ValuesSurviveClosingAndReopening) {
  // The explicit length keeps the zero byte and the "b" after it; built from the bare literal, the
  // string would end at "a".
  const std::string nul("a\0b", 3);
  const std::string longText(100000, 'x');
  const std::vector<int> ints = {
      0, 1, -1, 25, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  // The list includes the largest finite float and 1.0e-45f, which rounds to the smallest
  // denormal. They are compared exactly below, so a round trip that loses even one bit fails.
  const std::vector<float> floats = {
      0.0f, 1.0f, 0.1f, -2.5f, 3.4028235e38f, 1.0e-45f, std::numeric_limits<float>::infinity()};
  const std::vector<std::string> strings = {
      "", "plain", "ünïcödé 🚲", nul, longText, "'; DROP TABLE prefs; --", "?1"};
  auto store = PrefsStore::Open(File());
  ASSERT_TRUE(store);
  // The prefixes i, f and s keep the three lists under separate keys. Sharing a key would let a
  // later value replace an earlier one of another type.
  for (std::size_t i = 0; i < ints.size(); ++i)
    ASSERT_TRUE(store->SetInt("i" + std::to_string(i), ints[i]));
  for (std::size_t i = 0; i < floats.size(); ++i)
    ASSERT_TRUE(store->SetFloat("f" + std::to_string(i), floats[i]));
  for (std::size_t i = 0; i < strings.size(); ++i)
    ASSERT_TRUE(store->SetString("s" + std::to_string(i), strings[i]));
  // NaN never equals itself, so it cannot go through the EXPECT_EQ loop over the other floats and
  // is checked with isnan instead.
  ASSERT_TRUE(store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));

  store = Reopen(store);
  ASSERT_TRUE(store);
  // The fallback 7 is not in the list of ints, so a value that was lost shows up as a mismatch.
  // The float and string loops choose their fallbacks the same way.
  for (std::size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(store->GetInt("i" + std::to_string(i), 7), ints[i]);
  for (std::size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(store->GetFloat("f" + std::to_string(i), 7.0f), floats[i]);
  for (std::size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(store->GetString("s" + std::to_string(i), "default"), strings[i]);
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 7.0f)));
  EXPECT_EQ(store->CheckIntegrity(), "ok");
}

TEST_F(PrefsStoreTest, AbsentKeysReadAsTheCallersDefault) {
  auto store = PrefsStore::OpenInMemory();
  EXPECT_EQ(store->GetInt("QualityLevel"), 0);
  EXPECT_EQ(store->GetInt("QualityLevel", 2), 2);
  EXPECT_EQ(store->GetFloat("SoundVolume"), 0.0f);
  EXPECT_EQ(store->GetFloat("SoundVolume", 1.0f), 1.0f);
  EXPECT_EQ(store->GetString("Name"), "");
  EXPECT_EQ(store->GetString("Name", "rider"), "rider");
  // The six reads above must not have created the key as a side effect.
  EXPECT_FALSE(store->HasKey("QualityLevel"));
}

// A key keeps the type it was last set with; reading it as another type gives the default.
struct TypeCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*set)(PrefsStore&);
  int expectedInt;
  float expectedFloat;
  std::string expectedString;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name when
// a test fails, where it would otherwise dump raw bytes.
void PrintTo(const TypeCase& c, std::ostream* out) {
  *out << c.name;
}

class PrefsStoreTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(PrefsStoreTypes, ReadsOnlyTheTypeLastSet) {
  const TypeCase& c = GetParam();
  auto store = PrefsStore::OpenInMemory();
  c.set(*store);
  // Each getter is given a fallback that no case stores, so the result tells a stored value from a
  // default. For "string of digits" the key holds "5", yet GetInt must return -7: text is not
  // converted to a number.
  EXPECT_EQ(store->GetInt("key", -7), c.expectedInt);
  EXPECT_EQ(store->GetFloat("key", -7.0f), c.expectedFloat);
  EXPECT_EQ(store->GetString("key", "default"), c.expectedString);
  EXPECT_TRUE(store->HasKey("key"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsStoreTypes,
    ::testing::Values(
        TypeCase{"int", [](PrefsStore& s) { s.SetInt("key", 5); }, 5, -7.0f, "default"},
        TypeCase{"float", [](PrefsStore& s) { s.SetFloat("key", 5.0f); }, -7, 5.0f, "default"},
        TypeCase{"string of digits", [](PrefsStore& s) { s.SetString("key", "5"); }, -7, -7.0f,
                 "5"},
        TypeCase{"int replaced by string",
                 [](PrefsStore& s) {
                   s.SetInt("key", 5);
                   s.SetString("key", "five");
                 },
                 -7, -7.0f, "five"},
        TypeCase{"string replaced by float",
                 [](PrefsStore& s) {
                   s.SetString("key", "five");
                   s.SetFloat("key", 0.5f);
                 },
                 -7, 0.5f, "default"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in the generated names, so "string
      // of digits" becomes "string_of_digits".
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST_F(PrefsStoreTest, KeysAreExactAndDeletesRemoveOnlyWhatTheyName) {
  auto store = PrefsStore::OpenInMemory();
  store->SetInt("Coins", 300);
  store->SetInt("coins", 1);
  store->SetInt("Currency", 50);
  // The empty string is an ordinary key that can be set, read and deleted.
  store->SetInt("", 9);
  store->SetInt("Vehicle1", 1);
  // The percent sign is a wildcard in SQL LIKE. If deletion matched by pattern, removing
  // "Vehicle%" would take "Vehicle1" with it.
  store->SetInt("Vehicle%", 2);
  EXPECT_EQ(store->GetInt("Coins"), 300);
  EXPECT_EQ(store->GetInt("coins"), 1);
  EXPECT_EQ(store->GetInt(""), 9);

  ASSERT_TRUE(store->DeleteKey("Vehicle%"));
  EXPECT_FALSE(store->HasKey("Vehicle%"));
  EXPECT_EQ(store->GetInt("Vehicle1"), 1) << "a key is not a pattern";
  ASSERT_TRUE(store->DeleteKey("Coins"));
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetInt("Currency"), 50);
  // Success means the key is gone afterwards, not that there was something to remove.
  EXPECT_TRUE(store->DeleteKey("never set"));

  ASSERT_TRUE(store->DeleteAll());
  for (const char* key : {"coins", "Currency", "", "Vehicle1"})
    EXPECT_FALSE(store->HasKey(key)) << key;
  EXPECT_TRUE(store->SetInt("Currency", 1)) << "the store stays usable after DeleteAll";
}

TEST_F(PrefsStoreTest, AZeroByteFileIsAnEmptyStoreNotADamagedOne) {
  // SQLite itself treats a file of zero bytes as a valid empty database, so nothing has to be
  // moved aside and nothing logged.
  WriteFile(File(), "");
  LogCapture errors;
  auto store = PrefsStore::Open(File());
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->SetInt("Mode", 2));
  EXPECT_TRUE(SetAsideFiles().empty());
  EXPECT_TRUE(errors.entries().empty());
}

struct DamageCase {
  const char* name;
  // Makes the bad file from the bytes of a sound store.
  std::string (*damage)(const std::string& sound);
};

void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class PrefsStoreDamage : public PrefsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsStoreDamage, UnreadableFileIsKeptAsideAndAFreshStoreStarts) {
  {
    // The values alone come to 30,000 bytes, which spreads the file over several 4096-byte pages
    // and gives the cases something to damage beyond the first. The inner scope closes the store
    // before its file is read.
    auto store = PrefsStore::Open(File());
    for (int i = 0; i < 300; ++i)
      store->SetString("key" + std::to_string(i), std::string(100, 'v'));
  }
  const std::string bad = GetParam().damage(ReadFile(File()));
  // A log left by the sound store could be applied on top of the bad file, so both side files go
  // first. Removing a file that does not exist is not an error here.
  fs::remove(File().string() + "-wal");
  fs::remove(File().string() + "-shm");
  WriteFile(File(), bad);

  LogCapture errors;
  auto store = PrefsStore::Open(File());
  ASSERT_TRUE(store);
  // This key was in the sound store, so finding it would mean that old content had been carried
  // over.
  EXPECT_FALSE(store->HasKey("key1"));
  EXPECT_TRUE(store->SetInt("Currency", 10));
  EXPECT_EQ(store->CheckIntegrity(), "ok");

  const std::vector<fs::path> aside = SetAsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), bad) << "the bad file is kept byte for byte";
  EXPECT_TRUE(errors.Contains(File().string()));
  EXPECT_TRUE(errors.Contains(aside[0].string()));
}

// The cases run from plainly foreign bytes to subtle damage. Fifty bytes is less than SQLite's
// 100-byte header, while 4096 bytes keeps the header but loses the pages after it.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreDamage,
    ::testing::Values(
        DamageCase{"Garbage",
                   [](const std::string& sound) { return std::string(sound.size(), '\x5a'); }},
        DamageCase{"TextFile", [](const std::string&) { return std::string("Currency=1000\n"); }},
        DamageCase{"HeaderCutShort", [](const std::string& sound) { return sound.substr(0, 50); }},
        DamageCase{"FirstPageOnly", [](const std::string& sound) { return sound.substr(0, 4096); }},
        DamageCase{"PagesOverwritten",
                   [](const std::string& sound) {
                     std::string bad = sound;
                     // Bytes 4096, 4103, 4110 and so on are overwritten. The first 4096 bytes,
                     // header included, stay intact, so looking at the header alone would not
                     // reveal the damage.
                     for (std::size_t i = 4096; i < bad.size(); i += 7) bad[i] = '\x01';
                     return bad;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The planted file is a sound SQLite database that even has a table called prefs, but with columns
// of its own. Neither the file format nor the table name is enough to accept it.
TEST_F(PrefsStoreTest, AnotherProgramsDatabaseIsKeptAside) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs (name TEXT, data BLOB);"
                         "INSERT INTO prefs VALUES ('theirs', x'00ff')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  LogCapture errors;
  auto store = PrefsStore::Open(File());
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->SetInt("Mode", 1));
  EXPECT_EQ(store->GetInt("Mode"), 1);
  ASSERT_EQ(SetAsideFiles().size(), 1u);
  EXPECT_TRUE(errors.Contains("not a preferences store"));
}

// Two bad files are set aside in quick succession under the same base name, so the second has to
// get a name the first does not hold.
TEST_F(PrefsStoreTest, SetAsideNeverOverwritesAnEarlierOne) {
  LogCapture errors;
  WriteFile(File(), "first bad file, definitely not SQLite");
  auto store = PrefsStore::Open(File());
  ASSERT_TRUE(store);
  store.reset();
  // Side files of the fresh store from the first Open must not be taken for part of the second bad
  // file.
  fs::remove(File().string() + "-wal");
  fs::remove(File().string() + "-shm");
  WriteFile(File(), "second bad file, also not SQLite at all");
  store = PrefsStore::Open(File());
  ASSERT_TRUE(store);

  std::vector<std::string> contents;
  for (const fs::path& file : SetAsideFiles()) contents.push_back(ReadFile(file));
  // Directory iteration has no defined order, so the contents are compared as a set.
  EXPECT_THAT(contents, ::testing::UnorderedElementsAre("first bad file, definitely not SQLite",
                                                        "second bad file, also not SQLite at all"));
  EXPECT_EQ(errors.Count("is unreadable (not an SQLite database); kept it as"), 2u);
}

TEST_F(PrefsStoreTest, ALeftoverLogOfADamagedFileMovesAsideWithIt) {
  {
    auto store = PrefsStore::Open(File());
    store->SetInt("Currency", 500);
  }
  // A left-over log beside a main file that is no database at all.
  WriteFile(File(), std::string(8192, '\x33'));
  WriteFile(File().string() + "-wal", "left-over log");
  LogCapture errors;
  auto store = PrefsStore::Open(File());
  ASSERT_TRUE(store);
  EXPECT_TRUE(errors.Contains("is unreadable (not an SQLite database)"));
  EXPECT_FALSE(store->HasKey("Currency"));
  const std::vector<fs::path> aside = SetAsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), "left-over log");
}

TEST_F(PrefsStoreTest, ADamagedStoreIsKeptWithItsLogUntouched) {
  {
    auto store = PrefsStore::Open(File());
    for (int i = 0; i < 300; ++i)
      store->SetString("key" + std::to_string(i), std::string(100, 'v'));
  }
  // Copy the files of a running store (recent commits still in its log), as a crash leaves them.
  const fs::path copy = folder_ / "copy.db";
  // This store stays open during the copy. Closing the last connection would normally fold the log
  // into the main file and delete it, leaving no log to copy.
  auto running = PrefsStore::Open(File());
  running->SetInt("Currency", 1234);
  std::string main = ReadFile(File());
  const std::string log = ReadFile(File().string() + "-wal");
  ASSERT_FALSE(log.empty());
  // Only the copy is damaged, past its first 4096 bytes; the running store's own files are left
  // alone.
  for (std::size_t i = 4096; i < main.size(); i += 7) main[i] = '\x01';
  WriteFile(copy, main);
  WriteFile(copy.string() + "-wal", log);

  LogCapture errors;
  auto store = PrefsStore::Open(copy);
  ASSERT_TRUE(store);
  EXPECT_TRUE(errors.Contains("copy.db is unreadable"));
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(folder_.path())) {
    if (entry.path().filename().string().starts_with("copy.db.corrupt-"))
      aside.push_back(entry.path());
  }
  // The moved main file's name is a prefix of its log's name, so sorting puts the main file at
  // index 0. At least two entries are expected, as a shared-memory file may have moved too.
  std::sort(aside.begin(), aside.end());
  ASSERT_GE(aside.size(), 2u);
  EXPECT_EQ(ReadFile(aside[0]), main);
  EXPECT_EQ(ReadFile(aside[0].string() + "-wal"), log);
}

TEST_F(PrefsStoreTest, UnusableLocationFailsWithTheReasonLogged) {
  WriteFile(folder_ / "not-a-folder", "x");
  LogCapture errors;
  // The parent of this path is a regular file, so no folder can be created there and no database
  // opened.
  EXPECT_EQ(PrefsStore::Open(folder_ / "not-a-folder" / "prefs.db"), nullptr);
  EXPECT_TRUE(errors.Contains("not-a-folder"));
  EXPECT_TRUE(fs::is_regular_file(folder_ / "not-a-folder")) << "nothing was moved or removed";
}

// Opening a FIFO for reading waits for a writer that never comes: the store must look at the
// file's type first. Run in a thread so that a regression fails the test instead of hanging it.
TEST_F(PrefsStoreTest, ANonRegularFileIsRefusedWithoutOpeningIt) {
  // SQLite keeps side files next to the database, so a FIFO in place of the log or the journal has
  // to be refused just like one in place of the main file.
  for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-journal"}) {
    SCOPED_TRACE(name);
    const fs::path fifo = folder_ / name;
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    LogCapture errors;
    auto opened = std::async(std::launch::async, [&] { return PrefsStore::Open(File()); });
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "opening the store blocked on the FIFO";
    EXPECT_EQ(opened.get(), nullptr);
    EXPECT_TRUE(errors.Contains(std::string(name) + " is a FIFO")) << "the reason names the file";
    EXPECT_TRUE(fs::is_fifo(fifo)) << "the FIFO is left where it is";
    EXPECT_TRUE(SetAsideFiles().empty());
    // Clears the way for the next name, so that each pass has exactly one FIFO and the folder
    // below can take the main file's path.
    fs::remove(fifo);
  }
  fs::create_directory(File());
  LogCapture errors;
  EXPECT_EQ(PrefsStore::Open(File()), nullptr);
  EXPECT_TRUE(errors.Contains("is a folder"));
}

}  // namespace
}  // namespace spokes
