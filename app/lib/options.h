#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace market {

// Everything the command line can ask of a run, for the headless runtime and the window alike.
struct Options {
  // When neither --frames nor --seconds is given, a run covers this much unscaled time.
  static constexpr double kDefaultSeconds = 10.0;
  static constexpr double kDefaultDeltaTime = 1.0 / 60.0;

  bool headless = false;
  bool help = false;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::uint64_t> seed;  // empty: seeded from the clock
  double deltaTime = kDefaultDeltaTime;
  std::optional<std::int64_t> frames;
  std::optional<double> seconds;
  float timeScale = 1.0f;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::optional<std::filesystem::path> input;
  std::optional<std::filesystem::path> dump;
  // Window builds only: render the last frame to this picture and exit.
  std::optional<std::filesystem::path> screenshot;
  // Window builds only: the window's size, portrait phone proportions by default.
  int windowWidth = 540;
  int windowHeight = 960;
  // The scripted player plays the session through the pointer.
  bool bot = false;
  // Writes the session's pointer events, seed and frame steps, replayable as --input.
  std::optional<std::filesystem::path> record;
  // Headless runs: writes the pacing timeline of the run.
  std::optional<std::filesystem::path> report;
  // The flags given on the command line, so settings stored in a recording yield to them.
  std::vector<std::string> given;

  bool Given(std::string_view flag) const;

  // Frames the run lasts. --seconds counts unscaled time, rounded up to whole frames of `step`,
  // so a run with time scale 0 still ends.
  std::int64_t FrameCount(double step) const;
};

// The parsed options, or a one-line reason why the command line is unusable.
struct ParsedOptions {
  Options options;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Accepts "--flag value" and "--flag=value".
ParsedOptions ParseOptions(std::span<const std::string_view> args);
ParsedOptions ParseOptions(int argc, const char* const* argv);

// The usage text printed by --help.
std::string Usage();

}  // namespace market
