#include "backend/web/local_storage_prefs.h"

#include <emscripten.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log.h"

// localStorage throws when it is disabled (private modes) or full; both become a plain failure.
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
    return 0;
  }
});

EM_JS(int, market_storage_set, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace platform {

PrefsValues LocalStoragePrefsBackend::LoadAll() {
  stored_.clear();
  char* text = market_storage_get(item_.c_str());
  if (!text) return stored_;
  std::string json(text);
  std::free(text);
  nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_object()) {
    Log::Error("Stored preferences are damaged; kept aside as " + item_ + ".damaged");
    market_storage_set((item_ + ".damaged").c_str(), json.c_str());
    return stored_;
  }
  for (const auto& [key, value] : parsed.items()) {
    if (!value.is_number_integer() ||
        value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
      Log::Error("Stored preference \"" + key + "\" is not a 32-bit integer; ignored");
      continue;
    }
    stored_[key] = value.get<std::int32_t>();
  }
  return stored_;
}

Status LocalStoragePrefsBackend::Commit(const PrefsChanges& changes) {
  PrefsValues next = changes.clearAll ? PrefsValues{} : stored_;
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
