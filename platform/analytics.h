#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace platform {

enum class LevelResult { Win, Lose, ManualRestart };

// Seconds spent per zone of a level; the market passes none.
using ZoneTiming = std::map<std::string, double>;

struct LevelStartEvent {
  std::string levelId;
  bool measureFps = false;
  std::string skin;
  std::string gameType;
};

struct LevelFinishEvent {
  std::string levelId;
  LevelResult result = LevelResult::Win;
  std::string reason;
  std::string enemy;
  std::string gameType;
  std::optional<ZoneTiming> zoneTiming;
};

// The analytics sink standing in for a publisher's SDK. Every event becomes one JSON line in the
// log file (when one is given), written out at once so a crash loses nothing already sent, and
// stays in memory for tests and dumps. Each line carries "event", the event's fields, and the
// engine's real time and frame count when it was sent. A file that cannot be written is
// reported once; the game goes on.
class Analytics : public EngineSystem {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Memory only.
  explicit Analytics(Engine& engine);
  // Appends to `file` (typically the data folder's analytics.jsonl).
  Analytics(Engine& engine, std::filesystem::path file);
  ~Analytics() override;
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Sent through the current engine's sink.
  static void LevelStart(const LevelStartEvent& event);
  static void LevelFinish(const LevelFinishEvent& event);

  void Send(const LevelStartEvent& event);
  void Send(const LevelFinishEvent& event);

  // Every event sent, as written to the file.
  const std::vector<nlohmann::json>& events() const { return events_; }

 private:
  void Record(nlohmann::json line);
  void ReportFailure(const std::string& reason);

  Engine& engine_;
  std::filesystem::path file_;
  int fd_ = -1;
  bool failureReported_ = false;
  std::vector<nlohmann::json> events_;
};

const char* ToString(LevelResult result);

}  // namespace platform
