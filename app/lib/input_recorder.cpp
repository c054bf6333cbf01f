/*
 * Turns a running session into text that can be replayed. A pointer listener and an input-phase
 * hook append entries, stamped with the current frame number, to a record they share with the
 * recorder, while front ends with varying frames add each step through BeginFrame just before they
 * step the engine. Text merges both lists into one file.
 */
#include "app/lib/input_recorder.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/input.h"
#include "platform/screen.h"

namespace market {
namespace {

using nlohmann::json;

const char* TypeName(platform::PointerEventType type) {
  switch (type) {
    case platform::PointerEventType::Down:
      return "down";
    case platform::PointerEventType::Move:
      return "move";
    case platform::PointerEventType::Up:
      return "up";
  }
  return "move";
}

}  // namespace

InputRecorder::InputRecorder(platform::Engine& engine, std::uint64_t seed,
                             std::optional<double> fixedStep)
    : engine_(engine),
      seed_(seed),
      fixedStep_(fixedStep),
      timeScale_(engine.time().timeScale()),
      startWidth_(platform::Screen::width()),
      startHeight_(platform::Screen::height()),
      lines_(std::make_shared<Lines>()) {
  // The hook compares against this size, so a screen that keeps its starting size adds no entry.
  lines_->width = startWidth_;
  lines_->height = startHeight_;
  std::shared_ptr<Lines> lines = lines_;
  platform::Time& time = engine.time();
  // Events as the input applied them, with the finger count it settled on, so a replay needs no
  // guessing. They arrive in the frame's input phase, before the hook below counts the frame.
  engine.Get<platform::Input>().AddPointerListener(
      [lines, &time](const platform::PointerEvent& event) {
        lines->entries.push_back({lines->frames, json{{"t", time.unscaledTime()},
                                                      {"type", TypeName(event.type)},
                                                      {"x", event.position.x},
                                                      {"y", event.position.y},
                                                      {"touches", event.touches}}
                                                     .dump()});
      });
  engine.OnPhase(platform::FramePhase::Input, [lines, &time] {
    const int w = platform::Screen::width();
    const int h = platform::Screen::height();
    const platform::ScreenInsets insets = platform::Screen::safeInsets();
    // The insets are compared with their defaults at first, not with the values at construction.
    // The settings line has no insets, so any already in force are written as a screen entry in
    // the first frame.
    if (w != lines->width || h != lines->height || !(insets == lines->insets)) {
      lines->width = w;
      lines->height = h;
      lines->insets = insets;
      lines->entries.push_back(
          {lines->frames, json{{"t", time.unscaledTime()},
                               {"type", "screen"},
                               {"w", w},
                               {"h", h},
                               {"insets", {insets.left, insets.bottom, insets.right, insets.top}}}
                              .dump()});
    }
    // Counted last, so a change seen in the third frame is stored with frame 2, the index of that
    // frame's step.
    ++lines->frames;
  });
}

// Must run before the engine steps, while the clock still shows the previous frame: at 2.0 s, a
// step of 0.02 reaches 2.02. Only the reached time is clamped; the step is kept as given, so a
// replay passes the same value on.
void InputRecorder::BeginFrame(double seconds) {
  const double reached =
      engine_.time().unscaledTime() +
      std::clamp(seconds, 0.0, static_cast<double>(platform::Time::kMaximumDeltaTime));
  lines_->steps.push_back({reached, seconds});
}

std::string InputRecorder::Text() const {
  // Without an indent, dump gives a single line, which the line-by-line reader needs. The object
  // has no "type", and that is how the reader knows it for the settings.
  json settings{{"seed", seed_},
                {"screen", json::array({startWidth_, startHeight_})},
                {"timeScale", timeScale_},
                {"frames", lines_->frames}};
  if (fixedStep_) settings["dt"] = *fixedStep_;
  std::string text = settings.dump() + "\n";
  // Each frame's step comes before what happened in that frame.
  std::size_t next = 0;
  const auto& entries = lines_->entries;
  for (std::size_t frame = 0; frame < lines_->steps.size(); ++frame) {
    const Lines::Step& step = lines_->steps[frame];
    text += json{{"t", step.reached}, {"type", "frame"}, {"dt", step.seconds}}.dump() + "\n";
    // The reader gives a line the index of the last frame step above it, so an entry of frame 4
    // has to follow the fifth step and precede the sixth.
    for (; next < entries.size() && entries[next].frame <= static_cast<std::int64_t>(frame); ++next)
      text += entries[next].line + "\n";
  }
  // With a fixed step there are no step lines, and all entries are written here in the order they
  // came.
  for (; next < entries.size(); ++next)
    text += entries[next].line + "\n";
  return text;
}

}  // namespace market
