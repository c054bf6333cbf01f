#pragma once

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
// Bad files never stop the game: a damaged or unreadable file is moved aside
// (prefs.sqlite3.damaged-<time>) and a fresh one started; a failed commit (full disk) leaves
// nothing half-applied, and the store offers the changes again at its next commit.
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
  struct Statements;
  struct Failure {
    int code;  // SQLite's extended result code
    std::string text;
  };

  // Opens the file and prepares the statements, or says why it could not.
  std::optional<Failure> Open();
  void Close();
  std::optional<Failure> Read(PrefsValues& values);
  std::optional<Failure> Apply(const PrefsChanges& changes);
  Failure LastFailure(const std::string& during) const;
  void MoveAside(const Failure& why);

  std::filesystem::path file_;
  Synchronous synchronous_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  // Another process holds the file: it is neither moved aside nor written this session.
  std::string inUse_;
};

}  // namespace platform
