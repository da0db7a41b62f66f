#pragma once
// A headless `spokes` run that stops at each "note: NAME" line of its output, so a test can read
// the saves back from the database file while the game stands still, then lets it go on.
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace spokes::test {

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The saves as a fresh reader of the file sees them (what the sqlite3 tool would print), not
// what any process holds in memory.
class SavedKeys {
 public:
  explicit SavedKeys(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
  }
  ~SavedKeys() { sqlite3_close(db_); }
  SavedKeys(const SavedKeys&) = delete;
  SavedKeys& operator=(const SavedKeys&) = delete;

  bool opened() const { return db_ != nullptr; }
  // The key's value as text ("3000", "1.0"); none when the key was never written.
  std::optional<std::string> Get(const std::string& key) const {
    if (!db_) return std::nullopt;
    sqlite3_stmt* statement = nullptr;
    std::optional<std::string> value;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?", -1, &statement, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Writes integer keys into a new save file, as a player's earlier games would have left them.
inline bool SeedSave(const std::filesystem::path& file,
                     const std::vector<std::pair<std::string, int>>& keys) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL,"
                         " value) WITHOUT ROWID",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const auto& [key, value] : keys) {
    const std::string sql =
        "INSERT INTO prefs VALUES ('" + key + "', 'int', " + std::to_string(value) + ")";
    ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close(db);
  return ok;
}

struct WalkRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // every line of output, standard error included
};

// Runs `spokes` with `arguments` (one word each). At each "note: NAME" line the program is
// stopped, `atNote(NAME)` runs, and the program goes on.
inline WalkRun RunWalk(const std::vector<std::string>& arguments,
                       const std::function<void(const std::string&)>& atNote) {
  WalkRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> words{SPOKES_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, SPOKES_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return run;
  }
  FILE* in = fdopen(out[0], "r");
  std::string line;
  for (int c; (c = std::fgetc(in)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    run.lines.push_back(line);
    if (line.rfind("note: ", 0) == 0) {
      kill(pid, SIGSTOP);
      atNote(line.substr(6));
      kill(pid, SIGCONT);
    }
    line.clear();
  }
  if (!line.empty()) run.lines.push_back(line);
  fclose(in);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace spokes::test
