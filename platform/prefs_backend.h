#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/status.h"

namespace platform {

using PrefsValues = std::map<std::string, std::int32_t, std::less<>>;

// What changed in the store since the last successful commit. Applied in this order: clear
// everything (if set), then each entry: a value is written, an empty entry deletes the key.
struct PrefsChanges {
  bool clearAll = false;
  std::map<std::string, std::optional<std::int32_t>, std::less<>> entries;

  bool empty() const { return !clearAll && entries.empty(); }
};

// Where the preferences live between runs. The store keeps the values in memory and hands the
// back end one batch per frame; a back end applies a batch all or nothing.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;

  // Every stored key and value. A back end that cannot read its data logs why and returns what
  // it could recover (often nothing), so the game can always go on.
  virtual PrefsValues LoadAll() = 0;
  // Applies the batch in one transaction. On failure nothing of it is stored and the store
  // offers the same changes (plus newer ones) again at its next commit.
  virtual Status Commit(const PrefsChanges& changes) = 0;
};

// Keeps the values in a shared map, so a test can "restart" by building a new store on the same
// storage. The default back end when nothing else is installed.
class MemoryPrefsBackend : public PrefsBackend {
 public:
  MemoryPrefsBackend() : storage_(std::make_shared<PrefsValues>()) {}
  explicit MemoryPrefsBackend(std::shared_ptr<PrefsValues> storage)
      : storage_(std::move(storage)) {}

  PrefsValues LoadAll() override { return *storage_; }
  Status Commit(const PrefsChanges& changes) override;

  const std::shared_ptr<PrefsValues>& storage() const { return storage_; }

 private:
  std::shared_ptr<PrefsValues> storage_;
};

}  // namespace platform
