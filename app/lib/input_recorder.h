#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/screen.h"

namespace market {

// Writes down a session's pointer events as the game takes them in, with what a headless replay
// needs to come to the same store: the seed, the screen, the time scale and the frame steps. The
// result is an --input file (see input_script.h).
class InputRecorder {
 public:
  // `fixedStep`: every frame steps this long (a headless run); without it the front end reports
  // each frame's step through BeginFrame.
  InputRecorder(platform::Engine& engine, std::uint64_t seed, std::optional<double> fixedStep);

  // The seconds the front end is about to pass to Engine::Step.
  void BeginFrame(double seconds);

  // The settings line, then the events, frame steps and screen changes, one a line.
  std::string Text() const;

 private:
  // Kept small: a long session on a phone holds one step a frame.
  struct Lines {
    struct Step {
      double reached = 0.0;
      double seconds = 0.0;
    };
    // An event or a screen change, and the frame (from 0) it came in.
    struct Entry {
      std::int64_t frame = 0;
      std::string line;
    };
    std::vector<Step> steps;
    std::vector<Entry> entries;
    std::int64_t frames = 0;
    int width = 0;
    int height = 0;
    platform::ScreenInsets insets;
  };

  platform::Engine& engine_;
  std::uint64_t seed_;
  std::optional<double> fixedStep_;
  float timeScale_;
  int startWidth_;
  int startHeight_;
  // Shared with the engine's hooks, which outlive no engine but may outlive this recorder.
  std::shared_ptr<Lines> lines_;
};

}  // namespace market
