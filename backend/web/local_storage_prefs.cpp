#include "backend/web/local_storage_prefs.h"

#include <emscripten.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/files.h"
#include "platform/log.h"

// localStorage throws when it is disabled (private modes, blocked site data) or full; both
// become a plain failure, and the page tells the player once that progress is not being saved.
// The bodies are JavaScript, which the C++ formatter would mangle.
// clang-format off
EM_JS(char*, market_storage_get, (const char* key), {
  try {
    var value = localStorage.getItem(UTF8ToString(key));
    if (value == null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var pointer = _malloc(size);
    stringToUTF8(value, pointer, size);
    return pointer;
  } catch (e) {
    if (Module['onStorageRefused']) Module['onStorageRefused']();
    return 0;
  }
});

EM_JS(int, market_storage_set, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    if (Module['onStorageRefused']) Module['onStorageRefused']();
    return 0;
  }
});
// clang-format on

namespace platform {

namespace {

// The item's text, or nothing when there is none (or storage is refused).
std::optional<std::string> ReadItem(const std::string& item) {
  char* text = market_storage_get(item.c_str());
  if (!text) return std::nullopt;
  std::string json(text);
  std::free(text);
  return json;
}

// The values of an item's text; nothing when it is no JSON object. Values that are no 32-bit
// integer are skipped, and logged when `report`.
std::optional<PrefsValues> ParseItem(const std::string& json, bool report) {
  const Result<nlohmann::json> parsed = ParseJson(json);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  PrefsValues values;
  for (const auto& [key, value] : parsed->items()) {
    if (!value.is_number_integer() ||
        value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
      if (report) Log::Error("Stored preference \"" + key + "\" is not a 32-bit integer; ignored");
      continue;
    }
    values[key] = value.get<std::int32_t>();
  }
  return values;
}

}  // namespace

PrefsValues LocalStoragePrefsBackend::LoadAll() {
  stored_.clear();
  const std::optional<std::string> json = ReadItem(item_);
  if (!json) return stored_;
  std::optional<PrefsValues> values = ParseItem(*json, true);
  if (!values) {
    Log::Error("Stored preferences are damaged; kept aside as " + item_ + ".damaged");
    market_storage_set((item_ + ".damaged").c_str(), json->c_str());
    return stored_;
  }
  stored_ = std::move(*values);
  return stored_;
}

Status LocalStoragePrefsBackend::Commit(const PrefsChanges& changes) {
  // On top of the item as it is stored now, not of this page's copy: a key this page did not
  // change keeps what was written there since (by another tab, say).
  std::optional<PrefsValues> current;
  if (!changes.clearAll) {
    if (const std::optional<std::string> json = ReadItem(item_)) current = ParseItem(*json, false);
  }
  PrefsValues next = changes.clearAll ? PrefsValues{} : current.value_or(stored_);
  for (const auto& [key, value] : changes.entries) {
    if (value)
      next[key] = *value;
    else
      next.erase(key);
  }
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : next)
    object[key] = value;
  if (!market_storage_set(item_.c_str(), object.dump().c_str()))
    return Status::Failure("localStorage refused the preferences (full or disabled)");
  stored_ = std::move(next);
  return Status::Ok();
}

}  // namespace platform
