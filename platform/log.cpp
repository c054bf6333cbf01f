#include "platform/log.h"

#include <iostream>

namespace platform {
namespace {

struct LogState {
  std::vector<std::string> lines;
  std::ofstream file;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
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
  if (s.echo) std::cerr << (error ? "error: " : "") << line << '\n';
  if (s.file.is_open()) s.file << line << '\n' << std::flush;
  s.lines.emplace_back(line);
}

void Log::SetFile(const std::filesystem::path& path) {
  LogState& s = State();
  if (s.file.is_open()) s.file.close();
  s.file.open(path, std::ios::app);
  if (!s.file) std::cerr << "error: cannot open log file " << path.string() << '\n';
}

void Log::CloseFile() {
  State().file.close();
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
