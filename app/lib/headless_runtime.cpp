#include "app/lib/headless_runtime.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "app/lib/scene_dump.h"
#include "platform/input.h"
#include "platform/log.h"

namespace market {
namespace {

// Unscaled time is a running sum of the step, so 90 frames of 1/60 may land a hair under 1.5.
constexpr double kInputTimeSlack = 1e-9;

double ClampedStep(double requested) {
  const double longest = platform::Time::kMaximumDeltaTime;
  if (requested <= longest) return requested;
  std::ostringstream line;
  line << "Frame step " << requested << " s is longer than a frame may be; each frame simulates "
       << longest << " s";
  platform::Log::Error(line.str());
  return longest;
}

}  // namespace

HeadlessRuntime::HeadlessRuntime(const Options& options, std::vector<ScriptedPointerEvent> events)
    : options_(options),
      session_(options),
      step_(ClampedStep(options.deltaTime)),
      events_(std::move(events)) {}

void HeadlessRuntime::Run() {
  StepFrames(options_.FrameCount(step_));
}

void HeadlessRuntime::StepFrames(std::int64_t count) {
  platform::Engine& engine = session_.engine();
  for (std::int64_t i = 0; i < count; ++i) {
    // The clocks add the same step, so this is the unscaled time the coming frame will show.
    QueueInputDueBy(engine.time().unscaledTime() + step_);
    engine.Step(step_);
  }
}

void HeadlessRuntime::QueueInputDueBy(double frameTime) {
  platform::Input& input = session_.engine().Get<platform::Input>();
  while (nextEvent_ < events_.size() && events_[nextEvent_].t <= frameTime + kInputTimeSlack)
    input.Push(events_[nextEvent_++].event);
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

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  std::vector<ScriptedPointerEvent> events;
  if (options.input) {
    InputScript script = LoadInputScript(*options.input);
    if (!script.ok()) {
      err << "market: " << script.error << '\n';
      return 2;
    }
    events = std::move(script.events);
  }
  HeadlessRuntime runtime(options, std::move(events));
  runtime.Run();
  // Both failures are reported; the dump is still written, it shows what happened.
  int status = 0;
  if (platform::Status stored = runtime.session().Finish(); !stored) {
    err << "market: cannot store preferences: " << stored.error() << '\n';
    status = 1;
  }
  out << runtime.Summary() << std::endl;
  if (options.dump) {
    if (std::string error = WriteDump(*options.dump, runtime.Dump()); !error.empty()) {
      err << "market: " << error << '\n';
      status = 1;
    }
  }
  return status;
}

}  // namespace market
