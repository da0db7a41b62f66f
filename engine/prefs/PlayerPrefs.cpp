/*
 * Holds one process-wide PrefsStore and forwards class-wide calls to it. Reads, writes and deletes
 * go through WithStore, which checks for an open store and runs the call under one lock, so a
 * Close on another thread waits for it. Opening builds the new store first, then swaps it in under
 * that lock.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <memory>
#include <mutex>

#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace spokes {
namespace {

// Guards the pointer and the calls made through it. It is not recursive, so a `use` passed to
// WithStore must not call back into PlayerPrefs.
std::mutex storeMutex;
std::unique_ptr<PrefsStore> store;

// Runs `use` on the open store, or logs the misuse and returns `fallback`.
template <typename Result, typename Use>
Result WithStore(std::string_view operation, std::string_view key, Result fallback, Use use) {
  std::lock_guard lock(storeMutex);
  if (!store) {
    Log::Error("PlayerPrefs.{}(\"{}\") called while no store is open", operation, key);
    return fallback;
  }
  return use(*store);
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file) {
  std::unique_ptr<PrefsStore> opened = PrefsStore::Open(file);
  // Taken before the fallback fills `opened`, so the result tells about the file, not about
  // whether a store is open.
  const bool onDisk = opened != nullptr;
  if (!opened) {
    Log::Error("Progress will not be saved in this run: the preferences store is kept in memory");
    opened = PrefsStore::OpenInMemory();
  }
  std::lock_guard lock(storeMutex);
  // Destroys the previous store, closing its database. If the in-memory fallback failed too, this
  // leaves null and later calls find no store open.
  store = std::move(opened);
  return onDisk;
}

void PlayerPrefs::OpenInMemory() {
  std::unique_ptr<PrefsStore> opened = PrefsStore::OpenInMemory();
  std::lock_guard lock(storeMutex);
  store = std::move(opened);
}

void PlayerPrefs::Close() {
  std::lock_guard lock(storeMutex);
  store.reset();
}

bool PlayerPrefs::IsOpen() {
  std::lock_guard lock(storeMutex);
  return store != nullptr;
}

std::filesystem::path PlayerPrefs::file() {
  std::lock_guard lock(storeMutex);
  return store ? store->file() : std::filesystem::path();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return WithStore("GetInt", key, defaultValue,
                   [&](PrefsStore& s) { return s.GetInt(key, defaultValue); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return WithStore("GetFloat", key, defaultValue,
                   [&](PrefsStore& s) { return s.GetFloat(key, defaultValue); });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  // Result is deduced from the fallback, hence an owning string to match the lambda's.
  return WithStore("GetString", key, std::string(defaultValue),
                   [&](PrefsStore& s) { return s.GetString(key, defaultValue); });
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
  return WithStore("SetInt", key, false, [&](PrefsStore& s) { return s.SetInt(key, value); });
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
  return WithStore("SetFloat", key, false, [&](PrefsStore& s) { return s.SetFloat(key, value); });
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  return WithStore("SetString", key, false, [&](PrefsStore& s) { return s.SetString(key, value); });
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return WithStore("HasKey", key, false, [&](PrefsStore& s) { return s.HasKey(key); });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  // The false fixes Result as bool; the outcome is dropped, so a failed delete shows in the log
  // alone.
  WithStore("DeleteKey", key, false, [&](PrefsStore& s) { return s.DeleteKey(key); });
}

void PlayerPrefs::DeleteAll() {
  WithStore("DeleteAll", "", false, [](PrefsStore& s) { return s.DeleteAll(); });
}

std::string PlayerPrefs::CheckIntegrity() {
  // Differs from "ok", so a caller comparing with that sees a closed store as a failure.
  return WithStore("CheckIntegrity", "", std::string("no store is open"),
                   [](PrefsStore& s) { return s.CheckIntegrity(); });
}

}  // namespace spokes
