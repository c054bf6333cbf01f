#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/screen.h"

namespace market {

// One scripted pointer event of a headless run and when it applies: at the first frame whose
// unscaled time reaches `t`, or, in a recording with frame steps, in frame `frame` (from 0).
struct ScriptedPointerEvent {
  double t = 0.0;
  platform::PointerEvent event;
  std::int64_t frame = -1;
};

// The screen changing during a recorded session (a window resized, a phone turned): its size and
// the edges the system covers.
struct ScriptedScreenSize {
  double t = 0.0;
  std::int64_t frame = -1;
  int width = 0;
  int height = 0;
  platform::ScreenInsets insets;
};

// What a recording says about the session it came from, so it replays the same way.
struct RecordedSettings {
  std::optional<std::uint64_t> seed;
  std::optional<int> screenWidth;
  std::optional<int> screenHeight;
  std::optional<float> timeScale;
  // The fixed step of a headless session; sessions with varying frames list their steps.
  std::optional<double> deltaTime;
  std::optional<std::int64_t> frames;
};

// Scripted events in the order they apply (by time; lines with equal times keep file order),
// or a one-line reason naming the source and line number.
struct InputScript {
  std::vector<ScriptedPointerEvent> events;
  std::vector<ScriptedScreenSize> screenSizes;
  // Seconds each frame stepped, in order, for sessions whose frames varied (a window, a page).
  std::vector<double> frameSteps;
  RecordedSettings settings;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads JSON lines: {"t":1.5,"type":"down","x":540,"y":700} in screen pixels (origin bottom
// left) with an optional "touches":2; without it the input picks the usual count. Blank lines
// are skipped. A recording adds a first line of settings ({"seed":7,"screen":[1080,1920],
// "timeScale":1,"dt":0.0166,"frames":600}), {"t":..,"type":"frame","dt":0.017} before the events
// of each frame of varying length, and {"t":..,"type":"screen","w":1080,"h":1920,
// "insets":[left,bottom,right,top]} where the screen changed. `source` names the input in error
// texts.
InputScript ParseInputScript(std::istream& in, const std::string& source);
InputScript LoadInputScript(const std::filesystem::path& file);

}  // namespace market
