#include "backend/core/sqlite_prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// A prepared statement, finalized with its owner.
class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int Prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  sqlite3_stmt* get() const { return stmt_; }
  void BindText(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  // Runs a statement that returns no rows; leaves it ready for the next use.
  int Run() {
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// A busy file belongs to another process (a second copy of the game, or a tester's sqlite3
// shell in a transaction); it is not ours to move aside.
bool InUse(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A value edited by hand may not fit: it is clamped to 32 bits (a fraction cut to an integer
// first). Text, blobs and NaN are no number at all.
std::optional<std::int32_t> StoredValue(sqlite3_stmt* row, int column) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
      return static_cast<std::int32_t>(
          std::clamp<std::int64_t>(sqlite3_column_int64(row, column), kMin, kMax));
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(row, column);
      if (std::isnan(value)) return std::nullopt;
      return static_cast<std::int32_t>(std::clamp<double>(value, kMin, kMax));
    }
    default:
      return std::nullopt;
  }
}

std::string TimeStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

struct SqlitePrefsBackend::Statements {
  Statement begin, commit, rollback, selectAll, upsert, remove, clear;
};

SqlitePrefsBackend::SqlitePrefsBackend(fs::path file, Synchronous synchronous)
    : file_(std::move(file)), synchronous_(synchronous) {}

SqlitePrefsBackend::~SqlitePrefsBackend() {
  Close();
}

void SqlitePrefsBackend::Close() {
  statements_.reset();
  // The last connection to close folds the log back into the file.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

SqlitePrefsBackend::Failure SqlitePrefsBackend::LastFailure(const std::string& during) const {
  if (!db_) return {SQLITE_CANTOPEN, during + ": out of memory"};
  return {sqlite3_extended_errcode(db_), during + ": " + sqlite3_errmsg(db_)};
}

std::optional<SqlitePrefsBackend::Failure> SqlitePrefsBackend::Open() {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) return LastFailure("open");
  sqlite3_extended_result_codes(db_, 1);
  // A tester's shell briefly holding the lock should delay a commit, not fail it; much longer
  // would stall the frame.
  sqlite3_busy_timeout(db_, 50);

  auto exec = [this](const char* sql) -> std::optional<Failure> {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return LastFailure(sql);
    return std::nullopt;
  };
  // The first row of a one-row query.
  auto query = [this](const char* sql, std::string& text) -> std::optional<Failure> {
    Statement statement;
    if (statement.Prepare(db_, sql) != SQLITE_OK || sqlite3_step(statement.get()) != SQLITE_ROW)
      return LastFailure(sql);
    const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    text = row ? row : "";
    return std::nullopt;
  };
  std::string text;
  // The first statement that reads the file: a file that is not a database fails here.
  if (auto failure = query("PRAGMA journal_mode=WAL", text)) return failure;
  if (text != "wal") {
    Log::Info("Preferences store " + file_.string() + ": this file system offers no WAL mode (" +
              text + " journal instead)");
  }
  if (auto failure = exec(synchronous_ == Synchronous::Full ? "PRAGMA synchronous=FULL"
                                                            : "PRAGMA synchronous=NORMAL"))
    return failure;
  // Damage inside a valid header shows up only when the damaged page is read: look now, while
  // starting fresh is still harmless, rather than in the middle of play.
  if (auto failure = query("PRAGMA quick_check", text)) return failure;
  if (text != "ok") {
    std::replace(text.begin(), text.end(), '\n', ' ');  // one log line
    return Failure{SQLITE_CORRUPT, "quick_check: " + text};
  }

  if (auto failure =
          exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"))
    return failure;

  auto s = std::make_unique<Statements>();
  const std::pair<Statement*, const char*> sql[] = {
      {&s->begin, "BEGIN IMMEDIATE"},
      {&s->commit, "COMMIT"},
      {&s->rollback, "ROLLBACK"},
      {&s->selectAll, "SELECT key, value FROM prefs"},
      {&s->upsert, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)"},
      {&s->remove, "DELETE FROM prefs WHERE key = ?1"},
      {&s->clear, "DELETE FROM prefs"},
  };
  // A table with other columns (made by hand) fails here; it is treated like a damaged file.
  for (const auto& [statement, sqlText] : sql) {
    if (statement->Prepare(db_, sqlText) != SQLITE_OK) {
      Failure failure = LastFailure(sqlText);
      failure.code = SQLITE_CORRUPT;
      return failure;
    }
  }
  statements_ = std::move(s);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    Log::Error("Preferences store " + file_.string() +
               " is read-only: progress of this session will not be saved");
  }
  return std::nullopt;
}

std::optional<SqlitePrefsBackend::Failure> SqlitePrefsBackend::Read(PrefsValues& values) {
  sqlite3_stmt* select = statements_->selectAll.get();
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (!keyText) {
      Log::Error("Preferences store " + file_.string() + ": skipped a row without a key");
      continue;
    }
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    std::optional<std::int32_t> value = StoredValue(select, 1);
    if (!value) {
      Log::Error("Preferences store " + file_.string() + ": \"" + key +
                 "\" does not hold a number; it reads as its default");
      continue;
    }
    if (sqlite3_column_type(select, 1) != SQLITE_INTEGER ||
        sqlite3_column_int64(select, 1) != *value) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
      Log::Error("Preferences store " + file_.string() + ": \"" + key + "\" holds " +
                 (text ? text : "?") + ", which is not a 32-bit integer; using " +
                 std::to_string(*value));
    }
    values.insert_or_assign(std::move(key), *value);
  }
  sqlite3_reset(select);
  if (rc != SQLITE_DONE) return LastFailure("read");
  return std::nullopt;
}

void SqlitePrefsBackend::MoveAside(const Failure& why) {
  Close();
  const std::string stem = file_.string() + ".damaged-" + TimeStamp();
  std::string aside = stem;
  std::error_code error;
  for (int n = 2; fs::exists(aside, error); ++n)
    aside = stem + "-" + std::to_string(n);
  fs::rename(file_, aside, error);
  if (error) {
    Log::Error("Preferences store " + file_.string() + " is unreadable (" + why.text +
               ") and could not be moved aside (" + error.message() +
               "); progress will not be saved");
    return;
  }
  // Its log belongs with it; the shared-memory index is rebuilt from nothing.
  std::error_code ignored;
  fs::rename(file_.string() + "-wal", aside + "-wal", ignored);
  fs::remove(file_.string() + "-shm", ignored);
  Log::Error("Preferences store " + file_.string() + " is unreadable (" + why.text +
             "); moved it to " + aside + " and started a fresh one");
}

PrefsValues SqlitePrefsBackend::LoadAll() {
  PrefsValues values;
  std::optional<Failure> failure = db_ ? std::nullopt : Open();
  if (!failure) failure = Read(values);
  if (!failure) return values;

  Close();
  if (InUse(failure->code)) {
    inUse_ = failure->text;
    Log::Error("Preferences store " + file_.string() + " is in use by another program (" + inUse_ +
               "); progress of this session will not be saved");
    return {};
  }
  std::error_code ignored;
  if (fs::exists(file_, ignored)) {
    MoveAside(*failure);
  } else {
    Log::Error("Can't open preferences store " + file_.string() + ": " + failure->text);
    return {};
  }
  values.clear();
  if (auto again = Open()) {
    Close();
    Log::Error("Can't create preferences store " + file_.string() + ": " + again->text);
  }
  return values;
}

std::optional<SqlitePrefsBackend::Failure> SqlitePrefsBackend::Apply(const PrefsChanges& changes) {
  Statements& s = *statements_;
  if (s.begin.Run() != SQLITE_DONE) return LastFailure("begin");
  int rc = SQLITE_DONE;
  if (changes.clearAll) rc = s.clear.Run();
  for (auto it = changes.entries.begin(); rc == SQLITE_DONE && it != changes.entries.end(); ++it) {
    const auto& [key, value] = *it;
    Statement& statement = value ? s.upsert : s.remove;
    statement.BindText(1, key);
    if (value) sqlite3_bind_int(statement.get(), 2, *value);
    rc = statement.Run();
  }
  if (rc == SQLITE_DONE) rc = s.commit.Run();
  if (rc == SQLITE_DONE) return std::nullopt;
  Failure failure = LastFailure("commit");
  // A failed COMMIT may leave the transaction open; nothing of it may stick.
  if (!sqlite3_get_autocommit(db_)) (void)s.rollback.Run();
  return failure;
}

Status SqlitePrefsBackend::Commit(const PrefsChanges& changes) {
  if (changes.empty()) return Status::Ok();
  if (!inUse_.empty()) {
    return Status::Failure(file_.string() + " is in use by another program (" + inUse_ + ")");
  }
  // The file could not be created at start (say, the folder was missing): try again.
  if (!db_) {
    if (auto failure = Open()) {
      Close();
      return Status::Failure("cannot open " + file_.string() + ": " + failure->text);
    }
  }
  if (auto failure = Apply(changes)) return Status::Failure(file_.string() + ": " + failure->text);
  return Status::Ok();
}

}  // namespace platform
