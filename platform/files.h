#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/callback.h"
#include "platform/json_reader.h"
#include "platform/status.h"

namespace platform {

// The folder where the game keeps its store, save file, log and analytics between runs.
class DataFolder {
 public:
  static constexpr const char* kAppFolder = "roadside-market";

  // Reads an environment variable; empty when unset.
  using Environment = Callback<std::string(const char* name)>;

  // --data-dir when given; else $XDG_DATA_HOME/roadside-market (only an absolute path counts);
  // else $HOME/.local/share/roadside-market; else roadside-market in the working folder.
  static std::filesystem::path Choose(const std::optional<std::filesystem::path>& override,
                                      const Environment& environment);
  static std::filesystem::path Choose(const std::optional<std::filesystem::path>& override);

  // Makes `folder` (created if missing) the data folder of this process.
  static Status Use(const std::filesystem::path& folder);
  // No data folder: the process keeps its progress in memory, and what would be written to the
  // folder (the save file) is not written anywhere, least of all to a folder another copy holds.
  static void Forget();
  // The folder set by Use; empty after Forget; the working folder before either.
  static const std::filesystem::path& Path();
};

// The whole file as text, or why it could not be read ("cannot read <path>: <reason>").
Result<std::string> ReadText(const std::filesystem::path& path);

// Replaces the file with `text` all at once: written to a temporary file beside it, flushed to
// the disk, then renamed over it. A full disk or a crash leaves the old file (or none), never a
// half-written one.
Status WriteTextAtomic(const std::filesystem::path& path, std::string_view text);

// JSON on top of the two above. Parse failures are reported with the parser's text.
Result<nlohmann::json> ReadJson(const std::filesystem::path& path);
// Pretty-printed with `indent` spaces (-1 for one line).
Status WriteJsonAtomic(const std::filesystem::path& path, const nlohmann::json& value,
                       int indent = 4);

}  // namespace platform
