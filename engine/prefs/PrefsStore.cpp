#include "engine/prefs/PrefsStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>

#include "engine/log/Log.h"

namespace spokes {
namespace {

namespace fs = std::filesystem;

// `value` has no declared type, so SQLite keeps what was bound (INTEGER, REAL or TEXT); `kind`
// says which Get may read it. The check is written with OR on purpose: SQLite evaluates an IN list
// through a temporary table on every write, which tripled the cost of a Set.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = 'string'),"
    " value"
    ") WITHOUT ROWID";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Leaves a cached statement ready for its next use whichever way the caller returns.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

const char* KindName(int kind) {
  static constexpr const char* kNames[] = {"int", "float", "string"};
  return kNames[kind];
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty string_view may carry a null pointer, which SQLite would store as NULL, not "".
  const char* data = text.data() != nullptr ? text.data() : "";
  sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

// How an attempt to open a file as a store ended.
enum class OpenOutcome { Ok, Unreadable, Failed };

struct OpenAttempt {
  OpenOutcome outcome = OpenOutcome::Ok;
  std::string reason;
};

// Only damage means "not a store we can read"; anything else (no permission, I/O trouble, a
// locked file) says nothing about the file's content and must not move it aside.
OpenAttempt Classify(sqlite3* db, int code, std::string_view step) {
  const int primary = code & 0xff;
  const bool unreadable = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  return {unreadable ? OpenOutcome::Unreadable : OpenOutcome::Failed,
          std::string(step) + ": " + sqlite3_errmsg(db)};
}

// Runs a pragma or statement that returns at most one text row; `result` receives it.
int QueryText(sqlite3* db, const char* sql, std::string* result) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (code != SQLITE_OK) return code;
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    if (result != nullptr && sqlite3_column_type(raw, 0) != SQLITE_NULL) {
      if (!result->empty()) result->push_back('\n');
      result->append(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
    }
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Journal settings, a quick check of every page (the cheap way to learn at start, not at the
// first coin, that a file is damaged), then the table. While checking, closing must not
// checkpoint: a damaged file is kept aside exactly as found, with its WAL beside it.
OpenAttempt PrepareFile(sqlite3* db, bool onDisk) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  if (onDisk) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string mode;
    if (int code = QueryText(db, "PRAGMA journal_mode = WAL", &mode); code != SQLITE_OK) {
      return Classify(db, code, "setting the journal mode");
    }
    if (mode != "wal") Log::Warn("Preferences store runs in journal mode '{}', not WAL", mode);
    if (int code = QueryText(db, "PRAGMA synchronous = NORMAL", nullptr); code != SQLITE_OK) {
      return Classify(db, code, "setting synchronous mode");
    }
    std::string check;
    if (int code = QueryText(db, "PRAGMA quick_check", &check); code != SQLITE_OK) {
      return Classify(db, code, "checking the file");
    }
    if (check != "ok") return {OpenOutcome::Unreadable, "damaged: " + check};
  }
  if (int code = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr); code != SQLITE_OK) {
    return Classify(db, code, "creating the table");
  }
  if (onDisk) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames without ever replacing an existing file; false with errno set otherwise.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse a replacement itself; check first (a race here needs two
  // copies of the game set aside the same file in the same second).
  std::error_code ignored;
  if (fs::exists(to, ignored)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Moves an unreadable store and its WAL companions to a name no file has yet. The WAL must move
// with it: SQLite would otherwise replay the old log into the fresh file.
std::optional<fs::path> SetAside(const fs::path& file, std::string* error) {
  const std::string base = file.string() + ".corrupt-" + TimeStamp();
  std::optional<fs::path> aside;
  for (int attempt = 0; attempt < 1000 && !aside; ++attempt) {
    fs::path candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    if (RenameNoReplace(file, candidate)) {
      aside = candidate;
    } else if (errno != EEXIST) {
      *error = std::strerror(errno);
      return std::nullopt;
    }
  }
  if (!aside) {
    *error = "no free name to keep it under";
    return std::nullopt;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path companion = file.string() + suffix;
    std::error_code ignored;
    if (!fs::exists(companion, ignored)) continue;
    if (!RenameNoReplace(companion, aside->string() + suffix)) {
      *error = "cannot move " + companion.string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  return aside;
}

}  // namespace

struct PrefsStore::Statements {
  StatementPtr get;
  StatementPtr set;
  StatementPtr has;
  StatementPtr remove;
  StatementPtr removeAll;
};

PrefsStore::PrefsStore(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)), statements_(std::make_unique<Statements>()) {}

PrefsStore::~PrefsStore() {
  statements_.reset();  // statements first: close refuses while any is alive
  sqlite3_close(db_);
}

bool PrefsStore::Prepare() {
  auto prepare = [this](const char* sql, StatementPtr* out) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out->reset(raw);
    return code == SQLITE_OK;
  };
  return prepare("SELECT value FROM prefs WHERE key = ?1 AND kind = ?2", &statements_->get) &&
         prepare(
             "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
             " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
             &statements_->set) &&
         prepare("SELECT 1 FROM prefs WHERE key = ?1", &statements_->has) &&
         prepare("DELETE FROM prefs WHERE key = ?1", &statements_->remove) &&
         prepare("DELETE FROM prefs", &statements_->removeAll);
}

namespace {

// A non-empty file that does not start with SQLite's magic text is not a database. Checked
// before SQLite opens it, because SQLite's own failed open can delete the file's WAL companion
// on close, and that log must be kept with the file.
bool HasForeignHeader(const fs::path& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;  // missing (a new store) or unreadable: SQLite reports the latter
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  const std::streamsize got = in.gcount();
  return got > 0 && (got < static_cast<std::streamsize>(sizeof header) ||
                     std::memcmp(header, kMagic, sizeof header) != 0);
}

const char* FileTypeName(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::character:
      return "a character device";
    default:
      return "not a regular file";
  }
}

// The store and its companions must be regular files (or absent): opening a FIFO or a device
// blocks or reads without end, so it is refused before anything opens it, and left where it is.
std::optional<std::string> NonRegularFile(const fs::path& file) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path path = file.string() + suffix;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular)
      continue;
    if (error) return path.string() + ": " + error.message();
    return path.string() + " is " + FileTypeName(status.type()) + ", not a regular file";
  }
  return std::nullopt;
}

// Opens `file` (or a memory database) and makes it ready; on success `*db` holds it.
OpenAttempt TryOpen(const fs::path& file, bool onDisk, sqlite3** db) {
  if (onDisk) {
    if (auto why = NonRegularFile(file)) return {OpenOutcome::Failed, *why};
  }
  if (onDisk && HasForeignHeader(file)) {
    return {OpenOutcome::Unreadable, "not an SQLite database"};
  }
  const std::string name = onDisk ? file.string() : ":memory:";
  const int code =
      sqlite3_open_v2(name.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    OpenAttempt failed{OpenOutcome::Failed, std::string("opening: ") +
                                                (*db ? sqlite3_errmsg(*db) : sqlite3_errstr(code))};
    sqlite3_close(*db);
    *db = nullptr;
    return failed;
  }
  OpenAttempt attempt = PrepareFile(*db, onDisk);
  if (attempt.outcome != OpenOutcome::Ok) {
    sqlite3_close(*db);
    *db = nullptr;
  }
  return attempt;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
  if (file.has_parent_path()) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) {
      Log::Error("Cannot create the folder {} for the preferences store: {}",
                 file.parent_path().string(), error.message());
      return nullptr;
    }
  }
  // Two rounds at most: the file as found, then (once it was set aside) a fresh one.
  for (int round = 0; round < 2; ++round) {
    sqlite3* db = nullptr;
    OpenAttempt attempt = TryOpen(file, true, &db);
    std::unique_ptr<PrefsStore> store;
    if (attempt.outcome == OpenOutcome::Ok) {
      store.reset(new PrefsStore(db, file));
      if (store->Prepare()) return store;
      // The file is a database, but another program's (or a table of another shape).
      attempt = {OpenOutcome::Unreadable,
                 std::string("not a preferences store: ") + sqlite3_errmsg(db)};
      store.reset();
    }
    if (attempt.outcome == OpenOutcome::Failed || round == 1) {
      Log::Error("Cannot open the preferences store {}: {}", file.string(), attempt.reason);
      return nullptr;
    }
    std::string error;
    std::optional<fs::path> aside = SetAside(file, &error);
    if (!aside) {
      Log::Error("Preferences store {} is unreadable ({}) and could not be set aside: {}",
                 file.string(), attempt.reason, error);
      return nullptr;
    }
    Log::Error("Preferences store {} is unreadable ({}); kept it as {} and started a fresh store",
               file.string(), attempt.reason, aside->string());
  }
  return nullptr;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  sqlite3* db = nullptr;
  OpenAttempt attempt = TryOpen({}, false, &db);
  std::unique_ptr<PrefsStore> store;
  if (attempt.outcome == OpenOutcome::Ok) {
    store.reset(new PrefsStore(db, {}));
    if (store->Prepare()) return store;
    attempt.reason = sqlite3_errmsg(db);
  }
  Log::Error("Cannot open an in-memory preferences store: {}", attempt.reason);
  return nullptr;
}

std::string PrefsStore::Describe() const {
  return file_.empty() ? std::string("the in-memory preferences store") : file_.string();
}

bool PrefsStore::Run(sqlite3_stmt* statement, std::string_view what) {
  ResetOnExit reset{statement};
  const int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) return true;
  Log::Error("Cannot {} in {}: {}", what, Describe(), sqlite3_errmsg(db_));
  return false;
}

bool PrefsStore::FindValue(std::string_view key, Kind kind) {
  sqlite3_stmt* statement = statements_->get.get();
  BindText(statement, 1, key);
  sqlite3_bind_text(statement, 2, KindName(static_cast<int>(kind)), -1, SQLITE_STATIC);
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) {
    Log::Error("Cannot read preference \"{}\" from {}: {}", key, Describe(), sqlite3_errmsg(db_));
  }
  return false;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(mutex_);
  ResetOnExit reset{statements_->get.get()};
  if (!FindValue(key, Kind::Int)) return defaultValue;
  return sqlite3_column_int(statements_->get.get(), 0);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = statements_->get.get();
  ResetOnExit reset{statement};
  if (!FindValue(key, Kind::Float)) return defaultValue;
  // SQLite stores a NaN as NULL; NULL is only ever written for one.
  if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return static_cast<float>(sqlite3_column_double(statement, 0));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = statements_->get.get();
  ResetOnExit reset{statement};
  if (!FindValue(key, Kind::String)) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  return std::string(text != nullptr ? text : "",
                     static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
}

template <typename BindValue>
bool PrefsStore::Write(std::string_view key, Kind kind, BindValue bindValue) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = statements_->set.get();
  BindText(statement, 1, key);
  sqlite3_bind_text(statement, 2, KindName(static_cast<int>(kind)), -1, SQLITE_STATIC);
  bindValue(statement);
  return Run(statement, "save preference \"" + std::string(key) + "\"");
}

bool PrefsStore::SetInt(std::string_view key, int value) {
  return Write(key, Kind::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  return Write(key, Kind::Float,
               [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, Kind::String, [value](sqlite3_stmt* s) { BindText(s, 3, value); });
}

bool PrefsStore::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = statements_->has.get();
  ResetOnExit reset{statement};
  BindText(statement, 1, key);
  const int code = sqlite3_step(statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    Log::Error("Cannot look up preference \"{}\" in {}: {}", key, Describe(), sqlite3_errmsg(db_));
  }
  return code == SQLITE_ROW;
}

bool PrefsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* statement = statements_->remove.get();
  BindText(statement, 1, key);
  return Run(statement, "delete preference \"" + std::string(key) + "\"");
}

bool PrefsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  return Run(statements_->removeAll.get(), "delete all preferences");
}

std::string PrefsStore::CheckIntegrity() {
  std::lock_guard lock(mutex_);
  std::string result;
  if (int code = QueryText(db_, "PRAGMA integrity_check", &result); code != SQLITE_OK) {
    return std::string("integrity check failed: ") + sqlite3_errmsg(db_);
  }
  return result;
}

}  // namespace spokes
