#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/prefs_backend.h"

namespace platform {

// The preferences store: 32-bit integers by text key. The in-memory values are the truth, so a
// read sees every write at once; the back end receives the frame's changes in one transaction in
// the commit phase, and only in frames that changed something. A crash therefore loses at most
// the frame in progress.
//
// Game code uses the static calls, which reach the current engine's store:
//   Prefs::SetInt("Money", Prefs::GetInt("Money", 0) + 10);
class Prefs : public EngineSystem {
 public:
  // A store in memory only (tests, or before a durable back end is installed).
  explicit Prefs(Engine& engine);
  Prefs(Engine& engine, std::unique_ptr<PrefsBackend> backend);
  // Commits whatever the last frame left pending.
  ~Prefs() override;
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Every key and value, sorted by key.
  static const PrefsValues& All();
  // Differs from every earlier answer once a value may have changed: each change, and each new
  // store, takes a new stamp. Lets code that watches values every frame skip the frames in which
  // nothing was stored.
  static std::uint64_t Stamp();

  std::int32_t Get(std::string_view key, std::int32_t defaultValue = 0) const;
  void Set(std::string_view key, std::int32_t value);
  bool Has(std::string_view key) const;
  void Delete(std::string_view key);
  void Clear();
  const PrefsValues& values() const { return values_; }

  // Commits pending changes now (shutdown). Returns the back end's verdict; on failure the
  // changes stay pending.
  Status Flush();
  // Frames whose changes are still waiting for a successful commit (0 when all is stored).
  int failedCommits() const { return failedCommits_; }

 private:
  // The value of `key`, or values_.end().
  PrefsValues::iterator Find(std::string_view key);
  PrefsValues::const_iterator Find(std::string_view key) const;

  std::unique_ptr<PrefsBackend> backend_;
  PrefsValues values_;
  // Game code reads many keys every frame: they are found by hash, not by walking the sorted
  // map. The views point at the map's own keys, which stay put until erased.
  std::unordered_map<std::string_view, PrefsValues::iterator> index_;
  PrefsChanges pending_;
  std::uint64_t stamp_;
  int failedCommits_ = 0;
  std::shared_ptr<Prefs*> alive_;  // watched by the commit hook
};

}  // namespace platform
