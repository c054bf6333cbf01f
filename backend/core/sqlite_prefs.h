// backend/core/ Back ends that need no window: the SQLite preferences store and the data folder
// lock.
// May include: platform/ and SQLite.

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs_backend.h"

struct sqlite3;

namespace platform {

// The desktop preferences store: one SQLite file with one table,
//   prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)
// so testers and tools can read and prepare it with the sqlite3 shell. WAL mode: each frame's
// batch is one transaction appended to the log, and a killed process loses nothing committed.
//
// Bad files never stop the game, and a file that is merely out of reach is never given up:
// - damaged (SQLite says it is no database or damaged, and quick_check agrees): its readable rows
//   go into a fresh file, the damaged one is moved aside (prefs.sqlite3.damaged-<time>);
// - read-only (file, folder or mount) or a full disk at start: loaded read-only; every commit
//   tries to open it for writing again, so the session's progress lands once it can;
// - a failed commit (full disk) leaves nothing half-applied, and the store offers the changes
//   again at its next commit. The write-ahead log is kept small and folded back into the file
//   when a commit finds no space, so a nearly full disk that holds the store holds its log too.
class SqlitePrefsBackend : public PrefsBackend {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // Normal: with WAL, commits survive a crash or kill of the process; a power cut may lose the
  // last few frames but never corrupts the file. Full: also survives a power cut, at the price
  // of one disk sync per frame that changed something.
  enum class Synchronous { Normal, Full };

  explicit SqlitePrefsBackend(std::filesystem::path file,
                              Synchronous synchronous = Synchronous::Normal);
  ~SqlitePrefsBackend() override;
  SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
  SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

  PrefsValues LoadAll() override;
  Status Commit(const PrefsChanges& changes) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  // The log is folded back into the file once it holds this many pages of SQLite's default
  // size (1 MiB), or sooner on a nearly full disk.
  static constexpr int kCheckpointPages = 256;
  static constexpr std::uintmax_t kPageBytes = 4096;

  struct Statements;
  struct Failure {
    int code;  // SQLite's extended result code
    std::string text;
    // The file itself was found damaged (quick_check, or a table that is not ours).
    bool damaged = false;
  };
  enum class Trouble { InUse, Damaged, Missing, Unwritable };

  // Opens the file for writing and prepares the statements, or says why it could not. The
  // whole file is checked only when `checkPages` (at load: a damaged page is best met before
  // play begins).
  std::optional<Failure> Open(bool checkPages);
  void Close();
  std::optional<Failure> Read(PrefsValues& values);
  std::optional<Failure> Apply(const PrefsChanges& changes);
  Failure LastFailure(const std::string& during) const;
  Trouble Classify(const Failure& failure) const;
  std::optional<Failure> ApplyMakingRoom(const PrefsChanges& changes);
  // SQLite's hook after each commit to the log, which it has as `pages` pages.
  static int OnWalCommit(void* self, sqlite3* db, const char* schema, int pages);
  PrefsValues LoadReadOnly(const Failure& why);
  PrefsValues Recover(const Failure& why);
  // Renames the file (and its log) out of the way; the new name.
  Result<std::string> MoveAside();

  std::filesystem::path file_;
  Synchronous synchronous_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  // Another process holds the file: it is neither moved aside nor written this session.
  std::string inUse_;
};

}  // namespace platform
