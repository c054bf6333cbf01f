#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace market {

// Writes `text` to `file`, replacing it. Returns an empty string, or one line naming `what` was
// being written and why it failed ("cannot write dump out.json: No space left on device").
std::string WriteTextFile(const std::filesystem::path& file, std::string_view text,
                          std::string_view what);

}  // namespace market
