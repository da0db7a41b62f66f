#pragma once

// A typed key-value store in one SQLite file: the player's progress, coins and settings.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL and every Set is its own committed
// transaction. A process that is killed (or crashes) at any moment therefore loses nothing it was
// told had been saved, and the file always opens consistent. Only a power cut or an operating
// system crash can lose the last few commits (never the file's consistency); that is the trade
// NORMAL makes for sub-100 µs writes, and it is the right one for a game's settings and coins.
//
// Types: each key keeps the type it was last set with. Reading it as another type returns the
// caller's default (GetFloat of an int key gives the default, not the int converted), as the
// engine the game was first written for does; the game relies on defaults, never on conversions.
//
// Thread-safe (one lock), but the game uses it from the main thread only.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace spokes {

class PrefsStore {
 public:
  // Opens the store in `file`, creating it (and its folder) when missing. A file that is not a
  // readable store (garbage, a truncated or damaged database, another program's database) is
  // renamed aside to "<file>.corrupt-<time>" (never deleted, never overwritten), an error naming
  // both files is logged, and a fresh store starts in `file`. Returns nullptr, with the reason
  // logged, when the file cannot be used at all (unwritable folder, the set-aside failed).
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
  // A store that lives only as long as the object: for tests and for runs that must not save.
  static std::unique_ptr<PrefsStore> OpenInMemory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0);
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // Each commits at once; false (with an error naming the key and the file logged) when the
  // write failed, for example on a full disk.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // SQLite's full integrity check: "ok" for a sound file, otherwise the problems it found.
  std::string CheckIntegrity();

  // The file the store lives in; empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }

 private:
  enum class Kind { Int, Float, String };
  struct Statements;

  PrefsStore(sqlite3* db, std::filesystem::path file);
  bool Prepare();
  // Runs the read statement for `key`; true when the key holds a value of `kind`.
  bool FindValue(std::string_view key, Kind kind);
  // Binds key and kind, lets `bindValue` bind the value, then commits.
  template <typename BindValue>
  bool Write(std::string_view key, Kind kind, BindValue bindValue);
  bool Run(sqlite3_stmt* statement, std::string_view what);
  std::string Describe() const;

  std::mutex mutex_;
  sqlite3* db_;
  std::filesystem::path file_;
  std::unique_ptr<Statements> statements_;  // prepared once, reused by every call
};

}  // namespace spokes
