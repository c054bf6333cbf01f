#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Info and error log: every line goes to stderr, to log.txt in the data folder once one is set,
// and to an in-memory list that headless dumps and tests read. Lines are kept exactly as logged,
// so a message the game promises ("Can't load data: ...") starts its line; only the stderr echo
// marks errors with "error: ", for a person at a terminal and the web page's console levels.
class Log {
 public:
  static void Info(std::string_view line);
  static void Error(std::string_view line);

  // Opens (appends to) the log file; failure to open is reported once on stderr only.
  static void SetFile(const std::filesystem::path& path);
  // Lines go on to stderr and the in-memory list only.
  static void CloseFile();
  static void SetEcho(bool toStderr);
  static const std::vector<std::string>& Lines();
  static void Clear();

 private:
  static void Write(std::string_view line, bool error);
};

}  // namespace platform
