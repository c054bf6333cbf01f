#pragma once

#include <string>

#include "platform/prefs_backend.h"

namespace platform {

// The browser's preferences store: every key and value as one JSON object in one localStorage
// item, so each frame's batch lands all at once or not at all. A commit writes the frame's
// changes onto the item as stored at that moment, so keys the page did not change are never
// put back to older values. A damaged item is kept aside under "<item>.damaged" and the game
// starts from an empty store; a full storage quota fails the commit and the store offers the
// changes again next frame.
class LocalStoragePrefsBackend : public PrefsBackend {
 public:
  static constexpr const char* kItem = "roadside-market.prefs";

  explicit LocalStoragePrefsBackend(std::string item = kItem) : item_(std::move(item)) {}

  PrefsValues LoadAll() override;
  Status Commit(const PrefsChanges& changes) override;

 private:
  std::string item_;
  PrefsValues stored_;
};

}  // namespace platform
