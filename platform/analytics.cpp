/*
 * Turns level events into JSON records, kept in memory and, while the file is open, also appended
 * to it one per line. The static calls find the current engine's Analytics and pass the event to
 * Send, which builds the fields; Record then stamps time and frame, writes the line and stores the
 * record. A failed open or write does not keep the event from being stored.
 */
#include "platform/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"

namespace platform {

const char* ToString(LevelResult result) {
  switch (result) {
    case LevelResult::Win:
      return "Win";
    case LevelResult::Lose:
      return "Lose";
    case LevelResult::ManualRestart:
      return "ManualRestart";
  }
  return "Unknown";
}

Analytics::Analytics(Engine& engine) : engine_(engine) {}

Analytics::Analytics(Engine& engine, std::filesystem::path file)
    : engine_(engine), file_(std::move(file)) {
  // Opened for appending and without truncation, so lines already in the file stay.
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) ReportFailure(std::strerror(errno));
}

Analytics::~Analytics() {
  if (fd_ >= 0) ::close(fd_);
}

void Analytics::LevelStart(const LevelStartEvent& event) {
  Engine::Current().Get<Analytics>().Send(event);
}
void Analytics::LevelFinish(const LevelFinishEvent& event) {
  Engine::Current().Get<Analytics>().Send(event);
}

void Analytics::Send(const LevelStartEvent& event) {
  Record({{"event", "levelStart"},
          {"levelId", event.levelId},
          {"measureFps", event.measureFps},
          {"skin", event.skin},
          {"gameType", event.gameType}});
}

void Analytics::Send(const LevelFinishEvent& event) {
  Record({{"event", "levelFinish"},
          {"levelId", event.levelId},
          {"result", ToString(event.result)},
          {"reason", event.reason},
          {"enemy", event.enemy},
          {"gameType", event.gameType},
          {"zoneTiming", event.zoneTiming ? nlohmann::json(*event.zoneTiming) : nullptr}});
}

void Analytics::Record(nlohmann::json line) {
  line["realTime"] = engine_.time().unscaledTime();
  line["frame"] = engine_.time().frameCount();
  if (fd_ >= 0) {
    // Invalid UTF-8 in a field is replaced rather than thrown: analytics must never stop play.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // One write per line; a line cut short (full disk) is taken back so the file stays whole.
    struct stat before {};
    // If the size can't be read, there is no known place to cut back to, and a partial line is
    // left in the file.
    const bool sized = ::fstat(fd_, &before) == 0;
    std::size_t written = 0;
    // A write may accept only part of the text, so each round goes on from the first byte not yet
    // written; an interrupted call is simply repeated.
    while (written < text.size()) {
      const ssize_t n = ::write(fd_, text.data() + written, text.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // Writing zero bytes sets no errno, so one is supplied for the message.
        if (n == 0) errno = EIO;
        break;
      }
      written += static_cast<std::size_t>(n);
    }
    if (written < text.size()) {
      // Taken before ftruncate, which may change errno.
      const std::string reason = std::strerror(errno);
      if (written > 0 && sized) (void)!::ftruncate(fd_, before.st_size);
      ReportFailure(reason);
    }
  }
  events_.push_back(std::move(line));
}

void Analytics::ReportFailure(const std::string& reason) {
  // Only the first failure is logged. The descriptor stays open, so later events still try the
  // file.
  if (failureReported_) return;
  failureReported_ = true;
  Log::Error("Can't write analytics to " + file_.string() + ": " + reason +
             " (events are kept in memory only)");
}

}  // namespace platform
