#include "backend/core/sqlite_prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string_view>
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

// What SQLite says of a file it finds damaged. Only then is quick_check asked to confirm it.
bool SaysDamaged(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A full disk (ENOSPC), or a file that may grow no further (EFBIG).
bool OutOfSpace(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR;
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

// Steps a (key, value) query into `values` until its end or its first error, whose code it
// returns (SQLITE_DONE at the end). Rows that are no number are logged under the store's name
// when one is given.
int ReadRows(sqlite3_stmt* select, PrefsValues& values, const std::string* store) {
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (!keyText) {
      if (store) Log::Error("Preferences store " + *store + ": skipped a row without a key");
      continue;
    }
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    std::optional<std::int32_t> value = StoredValue(select, 1);
    if (!value) {
      if (store)
        Log::Error("Preferences store " + *store + ": \"" + key +
                   "\" does not hold a number; it reads as its default");
      continue;
    }
    if (store && (sqlite3_column_type(select, 1) != SQLITE_INTEGER ||
                  sqlite3_column_int64(select, 1) != *value)) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
      Log::Error("Preferences store " + *store + ": \"" + key + "\" holds " + (text ? text : "?") +
                 ", which is not a 32-bit integer; using " + std::to_string(*value));
    }
    values.insert_or_assign(std::move(key), *value);
  }
  sqlite3_reset(select);
  return rc;
}

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

// The file as a URI, for the query parameters only URIs take.
std::string FileUri(const fs::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[(c >> 4) & 0xf], kHex[c & 0xf]};
    } else {
      uri += c;
    }
  }
  return uri;
}

// A connection that only reads. Where not even the log's index can be made beside the file (a
// read-only folder or a full disk, after a clean shutdown took the index away), the file is
// read as immutable: with no index there is no log to miss.
Connection OpenForReading(const fs::path& file) {
  auto open = [](const std::string& name, int flags) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    Connection connection(db, &sqlite3_close_v2);
    if (!db || sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
                   SQLITE_OK) {
      return std::make_pair(std::move(connection), false);
    }
    return std::make_pair(std::move(connection), true);
  };
  auto [reader, works] = open(file.string(), SQLITE_OPEN_READONLY);
  if (works || SaysDamaged(sqlite3_extended_errcode(reader.get()))) return std::move(reader);
  return std::move(
      open(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI).first);
}

// Whether quick_check, run afresh, agrees that the file is damaged.
bool ConfirmedDamaged(const fs::path& file) {
  Connection reader = OpenForReading(file);
  Statement check;
  if (check.Prepare(reader.get(), "PRAGMA quick_check") != SQLITE_OK)
    return SaysDamaged(sqlite3_extended_errcode(reader.get()));
  const int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return SaysDamaged(rc);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  return !text || std::string_view(text) != "ok";
}

// The rows a damaged file still yields: those before the damage, read forwards, and those after
// it, read backwards.
PrefsValues Salvage(const fs::path& file) {
  PrefsValues values;
  Connection reader = OpenForReading(file);
  for (const char* sql :
       {"SELECT key, value FROM prefs", "SELECT key, value FROM prefs ORDER BY rowid DESC"}) {
    Statement select;
    if (select.Prepare(reader.get(), sql) == SQLITE_OK) ReadRows(select.get(), values, nullptr);
  }
  return values;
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

std::optional<SqlitePrefsBackend::Failure> SqlitePrefsBackend::Open(bool checkPages) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) return LastFailure("open");
  // SQLite quietly opens a write-protected file for reading only; writing it would fail later.
  if (sqlite3_db_readonly(db_, "main") == 1)
    return Failure{SQLITE_READONLY, "open: the file or its disk is write-protected"};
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
  // The log is cut back to 64 KiB whenever it starts over after a checkpoint (see OnWalCommit).
  if (auto failure = exec("PRAGMA journal_size_limit=65536")) return failure;
  sqlite3_wal_hook(db_, &SqlitePrefsBackend::OnWalCommit, this);
  // Damage inside a valid header shows up only when the damaged page is read: look now, while
  // starting fresh is still harmless, rather than in the middle of play.
  if (checkPages) {
    if (auto failure = query("PRAGMA quick_check", text)) return failure;
    if (text != "ok") {
      std::replace(text.begin(), text.end(), '\n', ' ');  // one log line
      return Failure{SQLITE_CORRUPT, "quick_check: " + text, true};
    }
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
      failure.damaged = true;
      return failure;
    }
  }
  statements_ = std::move(s);
  return std::nullopt;
}

std::optional<SqlitePrefsBackend::Failure> SqlitePrefsBackend::Read(PrefsValues& values) {
  const std::string store = file_.string();
  if (ReadRows(statements_->selectAll.get(), values, &store) != SQLITE_DONE)
    return LastFailure("read");
  return std::nullopt;
}

SqlitePrefsBackend::Trouble SqlitePrefsBackend::Classify(const Failure& failure) const {
  if (InUse(failure.code)) return Trouble::InUse;
  std::error_code error;
  if (fs::is_directory(file_, error)) return Trouble::Damaged;  // a folder in the file's place
  if (!fs::exists(file_, error)) return Trouble::Missing;
  if (failure.damaged || (SaysDamaged(failure.code) && ConfirmedDamaged(file_)))
    return Trouble::Damaged;
  // Read-only, a full disk, an error of the disk: the file may well be fine.
  return Trouble::Unwritable;
}

Result<std::string> SqlitePrefsBackend::MoveAside() {
  Close();
  const std::string stem = file_.string() + ".damaged-" + TimeStamp();
  std::string aside = stem;
  std::error_code error;
  for (int n = 2; fs::exists(aside, error); ++n)
    aside = stem + "-" + std::to_string(n);
  fs::rename(file_, aside, error);
  if (error) return Result<std::string>::Failure(error.message());
  // Its log belongs with it; the shared-memory index is rebuilt from nothing.
  std::error_code ignored;
  fs::rename(file_.string() + "-wal", aside + "-wal", ignored);
  fs::remove(file_.string() + "-shm", ignored);
  return aside;
}

PrefsValues SqlitePrefsBackend::Recover(const Failure& why) {
  const std::string damaged =
      "Preferences store " + file_.string() + " is damaged (" + why.text + ")";
  PrefsValues salvaged = Salvage(file_);
  const std::string kept =
      salvaged.empty() ? ""
                       : "; kept the " + std::to_string(salvaged.size()) + " values still readable";
  Result<std::string> aside = MoveAside();
  if (!aside) {
    Log::Error(damaged + " and could not be moved aside (" + aside.error() + ")" + kept +
               "; progress will not be saved");
    return salvaged;
  }
  std::optional<Failure> failure = Open(false);
  if (!failure && !salvaged.empty()) {
    PrefsChanges rows;
    for (const auto& [key, value] : salvaged)
      rows.entries.emplace(key, value);
    failure = ApplyMakingRoom(rows);
  }
  if (failure) {
    Close();
    Log::Error(damaged + "; moved it to " + *aside + kept +
               ", but can't start a fresh one: " + failure->text);
    return salvaged;
  }
  Log::Error(damaged + "; moved it to " + *aside + " and started a fresh one" + kept);
  return salvaged;
}

PrefsValues SqlitePrefsBackend::LoadReadOnly(const Failure& why) {
  PrefsValues values;
  Connection reader = OpenForReading(file_);
  Statement select;
  int rc = select.Prepare(reader.get(), "SELECT key, value FROM prefs");
  const std::string store = file_.string();
  if (rc == SQLITE_OK) rc = ReadRows(select.get(), values, &store);
  // A file without the table yet holds nothing to lose. Either way the commits that follow
  // try to open it for writing again, and say so while they cannot.
  if (rc != SQLITE_DONE && !(rc == SQLITE_ERROR && values.empty())) {
    Log::Error("Can't read preferences store " + store + " (" + why.text + "; then " +
               sqlite3_errstr(rc) + "); loaded " + std::to_string(values.size()) + " values");
  }
  return values;
}

PrefsValues SqlitePrefsBackend::LoadAll() {
  PrefsValues values;
  std::optional<Failure> failure = db_ ? std::nullopt : Open(true);
  if (!failure) failure = Read(values);
  if (!failure) return values;

  Close();
  switch (Classify(*failure)) {
    case Trouble::InUse:
      inUse_ = failure->text;
      Log::Error("Preferences store " + file_.string() + " is in use by another program (" +
                 inUse_ + "); progress of this session will not be saved");
      return {};
    case Trouble::Missing:
      Log::Error("Can't open preferences store " + file_.string() + ": " + failure->text);
      return {};
    case Trouble::Damaged:
      return Recover(*failure);
    case Trouble::Unwritable:
      return LoadReadOnly(*failure);
  }
  return {};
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

int SqlitePrefsBackend::OnWalCommit(void* self, sqlite3* db, const char* schema, int pages) {
  const auto& backend = *static_cast<const SqlitePrefsBackend*>(self);
  const auto logBytes = static_cast<std::uintmax_t>(pages) * kPageBytes;
  std::error_code error;
  const fs::space_info disk = fs::space(backend.file_.parent_path(), error);
  // Folding needs a little room in the file, and the log, until then, grows with every commit:
  // on a nearly full disk it is folded long before it could take the last free bytes.
  if (pages >= kCheckpointPages || (!error && disk.available < 4 * logBytes))
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return SQLITE_OK;
}

std::optional<SqlitePrefsBackend::Failure> SqlitePrefsBackend::ApplyMakingRoom(
    const PrefsChanges& changes) {
  std::optional<Failure> failure = Apply(changes);
  if (!failure || !OutOfSpace(failure->code)) return failure;
  // The log grows with every commit until a checkpoint folds it into the file. With the disk
  // full, fold it in now and cut it to nothing: the batch then needs only its own pages.
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
      SQLITE_OK)
    return failure;
  return Apply(changes);
}

Status SqlitePrefsBackend::Commit(const PrefsChanges& changes) {
  if (changes.empty()) return Status::Ok();
  if (!inUse_.empty()) {
    return Status::Failure(file_.string() + " is in use by another program (" + inUse_ + ")");
  }
  // Not writable at start (a missing folder, a write-protected file, a full disk): try again,
  // so the session's progress lands once it can.
  if (!db_) {
    if (auto failure = Open(false)) {
      Close();
      return Status::Failure(file_.string() + " cannot be written: " + failure->text);
    }
  }
  if (auto failure = ApplyMakingRoom(changes))
    return Status::Failure(file_.string() + ": " + failure->text);
  return Status::Ok();
}

}  // namespace platform
