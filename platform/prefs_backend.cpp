/*
 * Applies a batch to the shared map in memory, clearing first so that entries recorded after a
 * clear survive it.
 */
#include "platform/prefs_backend.h"

namespace platform {

Status MemoryPrefsBackend::Commit(const PrefsChanges& changes) {
  if (changes.clearAll) storage_->clear();
  for (const auto& [key, value] : changes.entries) {
    if (value) {
      (*storage_)[key] = *value;
    } else if (auto it = storage_->find(key); it != storage_->end()) {
      storage_->erase(it);
    }
  }
  return Status::Ok();
}

}  // namespace platform
