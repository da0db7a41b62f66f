#pragma once

// The game's preferences store: named ints, floats and strings that outlive a run (progress,
// coins, settings), reached through class-wide calls from anywhere in the game.
//
// Every Set is committed at once as its own transaction (see PrefsStore.h for what survives a
// crash); Save() exists for callers that expect one and does nothing. A key keeps the type it was
// last set with: reading an int key with GetFloat or GetString returns the default you pass, not a
// converted value.
//
// The app opens the store once at start (`Open(DataFolder(dataDir) / "prefs.db")`); tests call
// OpenInMemory(). Using it while nothing is open is a wiring bug: reads return the default, writes
// are dropped, and both log an error.

#include <filesystem>
#include <string>
#include <string_view>

namespace spokes {

class PlayerPrefs {
 public:
  // Opens the store in `file` (see PrefsStore::Open for unreadable files), closing any open one.
  // When the file cannot be used at all, logs why, keeps the run going on an in-memory store
  // (nothing will outlive the run) and returns false.
  static bool Open(const std::filesystem::path& file);
  static void OpenInMemory();
  static void Close();
  static bool IsOpen();
  // The open store's file; empty when in memory or closed.
  static std::filesystem::path file();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // Committed before returning; false (and an error logged) when the write failed.
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Nothing to do: every Set has already been committed.
  static void Save() {}

  // SQLite's integrity check of the open store: "ok" when sound.
  static std::string CheckIntegrity();
};

}  // namespace spokes
