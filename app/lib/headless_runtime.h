#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lib/game_session.h"
#include "app/lib/input_recorder.h"
#include "app/lib/input_script.h"
#include "app/lib/options.h"
#include "bot/bot_player.h"
#include "bot/pacing_report.h"

namespace market {

// The options a replay runs with: what the recording says about its session (seed, screen, time
// scale, step, length), unless the command line gave it.
Options WithRecordedSettings(Options options, const RecordedSettings& recorded);

// Runs the game without a window: a fixed step per frame (or a recording's own steps) and
// scripted pointer input, each event applied at the first frame whose unscaled time reaches its
// time. With the bot, it plays instead; the recorder and the pacing report watch when asked.
class HeadlessRuntime {
 public:
  // A whole recording to replay: its pointer events, and the frame steps and screen changes of a
  // session whose frames varied. Never made from {}, so `HeadlessRuntime(options, {})` keeps
  // meaning a run without events.
  struct Replay {
    explicit Replay(InputScript recorded) : script(std::move(recorded)) {}
    InputScript script;
  };

  HeadlessRuntime(const Options& options, Replay replay);
  HeadlessRuntime(const Options& options, std::vector<ScriptedPointerEvent> events);

  // Steps the frames the options ask for.
  void Run();
  void StepFrames(std::int64_t count);

  // The seconds each frame simulates: the requested step, clamped to what the clocks accept.
  double step() const { return step_; }
  GameSession& session() { return session_; }
  // Set when the options ask for them.
  InputRecorder* recorder() { return recorder_.get(); }
  bot::PacingReport* report() { return report_.get(); }
  nlohmann::json Dump();
  // One line for people: frames, clocks and counts.
  std::string Summary();

 private:
  // The seconds frame `frame` (from 0) steps: the recording's own, or the fixed step.
  double StepOf(std::int64_t frame) const;
  // Hands the input the events of the coming frame, which reaches `frameTime`.
  void QueueInput(std::int64_t frame, double frameTime);

  Options options_;
  GameSession session_;
  double step_;
  InputScript script_;
  std::size_t nextEvent_ = 0;
  std::size_t nextScreen_ = 0;
  std::int64_t framesRun_ = 0;
  std::unique_ptr<bot::BotPlayer> bot_;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<bot::PacingReport> report_;
};

// The whole headless program: reads the input file, runs, writes the dump, the recording and the
// report, and prints the summary line on `out`. Errors go to `err` as one line. Returns the exit
// status: 0 clean, 1 the preferences or an output file could not be stored, 2 the input file is
// unreadable or malformed.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace market
