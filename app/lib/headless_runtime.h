#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lib/game_session.h"
#include "app/lib/input_script.h"
#include "app/lib/options.h"

namespace market {

// Runs the game without a window: a fixed step per frame and scripted pointer input, each event
// applied at the first frame whose unscaled time reaches its time.
class HeadlessRuntime {
 public:
  HeadlessRuntime(const Options& options, std::vector<ScriptedPointerEvent> events);

  // Steps the frames the options ask for.
  void Run();
  void StepFrames(std::int64_t count);

  // The seconds each frame simulates: the requested step, clamped to what the clocks accept.
  double step() const { return step_; }
  GameSession& session() { return session_; }
  nlohmann::json Dump();
  // One line for people: frames, clocks and counts.
  std::string Summary();

 private:
  // Hands the input the events due by `frameTime`, before the frame that reaches it starts.
  void QueueInputDueBy(double frameTime);

  Options options_;
  GameSession session_;
  double step_;
  std::vector<ScriptedPointerEvent> events_;
  std::size_t nextEvent_ = 0;
};

// The whole headless program: reads the input file, runs, writes the dump and prints the summary
// line on `out`. Errors go to `err` as one line. Returns the exit status: 0 clean, 1 the
// preferences or the dump could not be stored, 2 the input file is unreadable or malformed.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace market
