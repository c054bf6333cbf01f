/*
 * Plays a session with no window. An optional input file is parsed, its recorded settings fill in
 * what the command line left open, and a loop hands over the screen sizes and pointer events due
 * in each frame before the engine steps. The frame counter and the two script cursors live in the
 * runtime, so separate StepFrames calls continue one another. At the end the session is finished
 * first, and the summary, dump, recording and report are then written from the state it left.
 */
#include "app/lib/headless_runtime.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "app/lib/scene_dump.h"
#include "app/lib/text_file.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace market {
namespace {

// Unscaled time is a running sum of the step, so 90 frames of 1/60 may land a hair under 1.5.
constexpr double kInputTimeSlack = 1e-9;

// Run derives the frame count from the result, and fixed-step frames use it to find which events
// are due, so both follow the step the clock will really take.
double ClampedStep(double requested) {
  const double longest = platform::Time::kMaximumDeltaTime;
  if (requested <= longest) return requested;
  std::ostringstream line;
  line << "Frame step " << requested << " s is longer than a frame may be; each frame simulates "
       << longest << " s";
  platform::Log::Error(line.str());
  return longest;
}

// Whether a scripted line is due before the coming frame: by its frame in a recording of varying
// frames, else by its time.
template <class Line>
bool Due(const Line& line, std::int64_t frame, double frameTime) {
  // A frame of -1 marks a line with no frame step above it, and then its time decides. The
  // comparison is <= and not ==, so a line whose frame has already passed still goes out instead
  // of blocking those behind it.
  return line.frame >= 0 ? line.frame <= frame : line.t <= frameTime + kInputTimeSlack;
}

}  // namespace

Options WithRecordedSettings(Options options, const RecordedSettings& recorded) {
  if (recorded.seed && !options.Given("--seed")) options.seed = recorded.seed;
  // Width and height are taken as a pair, so a recorded width never ends up beside a height from
  // elsewhere.
  if (recorded.screenWidth && recorded.screenHeight && !options.Given("--screen")) {
    options.screenWidth = *recorded.screenWidth;
    options.screenHeight = *recorded.screenHeight;
  }
  if (recorded.timeScale && !options.Given("--time-scale")) options.timeScale = *recorded.timeScale;
  if (recorded.deltaTime && !options.Given("--dt")) options.deltaTime = *recorded.deltaTime;
  if (recorded.frames && !options.Given("--frames") && !options.Given("--seconds"))
    options.frames = recorded.frames;
  return options;
}

// The session is built before the step is clamped, so the message about a step that is too long
// counts among this session's log lines. This rests on the order in which the members are
// declared.
HeadlessRuntime::HeadlessRuntime(const Options& options, Replay replay)
    : options_(options),
      session_(options),
      step_(ClampedStep(options.deltaTime)),
      script_(std::move(replay.script)) {
  platform::Engine& engine = session_.engine();
  if (options.bot) bot_ = std::make_unique<bot::BotPlayer>(engine, session_.seed());
  // A fixed step is written once, in the recording's settings line. When the script brings its own
  // steps the recorder gets none here, and StepFrames reports each one through BeginFrame.
  if (options.record)
    recorder_ = std::make_unique<InputRecorder>(
        engine, session_.seed(),
        script_.frameSteps.empty() ? std::optional<double>(step_) : std::nullopt);
  if (options.report) report_ = std::make_unique<bot::PacingReport>(engine, session_.seed());
}

HeadlessRuntime::HeadlessRuntime(const Options& options, std::vector<ScriptedPointerEvent> events)
    : HeadlessRuntime(options, Replay(InputScript{std::move(events), {}, {}, {}, {}})) {}

void HeadlessRuntime::Run() {
  StepFrames(options_.FrameCount(step_));
}

// A run may be longer than its recording: with 100 recorded steps and 120 frames asked for, frames
// 0 to 99 take their own step and 100 to 119 the fixed one.
double HeadlessRuntime::StepOf(std::int64_t frame) const {
  const auto& steps = script_.frameSteps;
  return frame < static_cast<std::int64_t>(steps.size()) ? steps[frame] : step_;
}

void HeadlessRuntime::StepFrames(std::int64_t count) {
  platform::Engine& engine = session_.engine();
  for (std::int64_t i = 0; i < count; ++i, ++framesRun_) {
    const double step = StepOf(framesRun_);
    // The clocks add the same step, so this is the unscaled time the coming frame will show.
    QueueInput(framesRun_, engine.time().unscaledTime() + step);
    // A replay of varying frames is recorded with its steps, as its original was.
    if (recorder_ && !script_.frameSteps.empty()) recorder_->BeginFrame(step);
    // The bot acts on the state the previous frame left, while the report samples after the step
    // and so sees the frame just run.
    if (bot_) bot_->Play();
    engine.Step(step);
    if (report_) report_->Sample();
  }
}

// Each loop stops at the first line not yet due, so both lists must be in order. ParseInputScript
// sorts them; a list given to the events constructor must arrive sorted. Sizes go in first, so the
// frame's pointer events meet the new screen.
void HeadlessRuntime::QueueInput(std::int64_t frame, double frameTime) {
  const auto& sizes = script_.screenSizes;
  for (; nextScreen_ < sizes.size() && Due(sizes[nextScreen_], frame, frameTime); ++nextScreen_) {
    platform::Screen::SetSize(sizes[nextScreen_].width, sizes[nextScreen_].height);
    platform::Screen::SetSafeInsets(sizes[nextScreen_].insets);
  }
  platform::Input& input = session_.engine().Get<platform::Input>();
  const auto& events = script_.events;
  for (; nextEvent_ < events.size() && Due(events[nextEvent_], frame, frameTime); ++nextEvent_)
    input.Push(events[nextEvent_].event);
}

nlohmann::json HeadlessRuntime::Dump() {
  return DumpState(session_.engine(), session_.PrefsJson(), session_.LogLines());
}

std::string HeadlessRuntime::Summary() {
  const platform::Time& time = session_.engine().time();
  std::ostringstream line;
  line << "frame " << time.frameCount() << ", time " << time.time() << " s, real time "
       << time.unscaledTime() << " s, " << session_.engine().scene().objectCount() << " objects, "
       << session_.PrefsJson().size() << " prefs, " << session_.LogLines().size() << " log lines";
  return line.str();
}

int RunHeadless(const Options& given, std::ostream& out, std::ostream& err) {
  InputScript script;
  if (given.input) {
    script = LoadInputScript(*given.input);
    if (!script.ok()) {
      err << "market: " << script.error << '\n';
      return 2;
    }
  }
  // The settings are read here, before the next line moves the script into the runtime.
  const Options options = WithRecordedSettings(given, script.settings);
  HeadlessRuntime runtime(options, HeadlessRuntime::Replay(std::move(script)));
  runtime.Run();
  // Every failure is reported; the files are still written, they show what happened.
  int status = 0;
  // Finishing comes before the summary and the dump, so both include the log line that a failed
  // store adds.
  if (platform::Status stored = runtime.session().Finish(); !stored) {
    err << "market: cannot store preferences: " << stored.error() << '\n';
    status = 1;
  }
  out << runtime.Summary() << std::endl;
  // An empty text means success and leaves the status alone, so a later file that is written well
  // does not hide an earlier failure.
  const auto fail = [&](const std::string& error) {
    if (error.empty()) return;
    err << "market: " << error << '\n';
    status = 1;
  };
  if (options.dump) fail(WriteDump(*options.dump, runtime.Dump()));
  // The constructor made the recorder and the report from these same options, so neither pointer
  // is null when its option is set.
  if (options.record) fail(WriteTextFile(*options.record, runtime.recorder()->Text(), "recording"));
  if (options.report)
    fail(WriteTextFile(*options.report, runtime.report()->Json().dump(1) + "\n", "report"));
  if (runtime.report()) out << runtime.report()->Headline() << std::endl;
  return status;
}

}  // namespace market
