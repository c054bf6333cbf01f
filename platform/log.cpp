/*
 * Sends each logged line to up to three places held in one shared state: stderr while echo is on,
 * a file while one is open, and a list in memory that grows until it is cleared. Info and error
 * calls meet in Write, where the error flag changes just the stderr prefix.
 */
#include "platform/log.h"

#include <cstdio>

namespace platform {
namespace {

// C stdio rather than streams: the streams would bring the whole locale machinery into the web
// module for two lines of output.
struct LogState {
  std::vector<std::string> lines;
  std::FILE* file = nullptr;
  bool echo = true;
};

LogState& State() {
  // Built on first use, so static objects elsewhere can already log from their constructors.
  static LogState state;
  return state;
}

void WriteLine(std::FILE* to, std::string_view prefix, std::string_view line) {
  std::fwrite(prefix.data(), 1, prefix.size(), to);
  std::fwrite(line.data(), 1, line.size(), to);
  std::fputc('\n', to);
  std::fflush(to);
}

}  // namespace

void Log::Info(std::string_view line) {
  Write(line, false);
}
void Log::Error(std::string_view line) {
  Write(line, true);
}

void Log::Write(std::string_view line, bool error) {
  LogState& s = State();
  if (s.echo) WriteLine(stderr, error ? "error: " : "", line);
  if (s.file) WriteLine(s.file, "", line);
  s.lines.emplace_back(line);
}

void Log::SetFile(const std::filesystem::path& path) {
  CloseFile();
  LogState& s = State();
  s.file = std::fopen(path.c_str(), "a");
  // Goes straight to stderr, so it shows even with echo off and stays out of the in-memory list.
  if (!s.file) WriteLine(stderr, "error: cannot open log file ", path.string());
}

void Log::CloseFile() {
  LogState& s = State();
  if (s.file) std::fclose(s.file);
  // Null marks the file as closed, so a second call doesn't close the same handle twice.
  s.file = nullptr;
}

void Log::SetEcho(bool toStderr) {
  State().echo = toStderr;
}
const std::vector<std::string>& Log::Lines() {
  return State().lines;
}
void Log::Clear() {
  State().lines.clear();
}

}  // namespace platform
