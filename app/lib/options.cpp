#include "app/lib/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/callback.h"
#include "platform/parse_number.h"

namespace market {
namespace {

constexpr int kMaxScreenSide = 16384;

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  if constexpr (std::is_floating_point_v<T>) {
    const std::optional<double> value = platform::ParseDouble(text);
    if (!value) return std::nullopt;
    return static_cast<T>(*value);
  } else {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
  }
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// One flag that takes a value: fills its field or returns why the value is unusable.
struct ValueFlag {
  std::string_view name;
  platform::Callback<std::string(std::string_view value, Options& options)> apply;
};

std::string NumberError(std::string_view flag, std::string_view value) {
  return std::string(flag) + " expects a number, got " + Quoted(value);
}

// "WxH" into width and height, or an error naming the flag.
std::string ParseSize(std::string_view flag, std::string_view value, int& width, int& height) {
  const auto x = value.find('x');
  std::optional<int> w, h;
  if (x != std::string_view::npos) {
    w = ParseWhole<int>(value.substr(0, x));
    h = ParseWhole<int>(value.substr(x + 1));
  }
  const auto fits = [](std::optional<int> side) {
    return side && *side > 0 && *side <= kMaxScreenSide;
  };
  if (!fits(w) || !fits(h)) {
    return std::string(flag) + " expects WIDTHxHEIGHT in pixels (1 to " +
           std::to_string(kMaxScreenSide) + "), like 1080x1920, got " + Quoted(value);
  }
  width = *w;
  height = *h;
  return {};
}

std::string ParseScreen(std::string_view value, Options& options) {
  return ParseSize("--screen", value, options.screenWidth, options.screenHeight);
}

std::string ParseWindowSize(std::string_view value, Options& options) {
  return ParseSize("--size", value, options.windowWidth, options.windowHeight);
}

const std::vector<ValueFlag>& ValueFlags() {
  static const std::vector<ValueFlag> flags = {
      {"--data-dir",
       [](std::string_view v, Options& o) {
         if (v.empty()) return std::string("--data-dir needs a folder");
         o.dataDir = std::filesystem::path(v);
         return std::string();
       }},
      {"--seed",
       [](std::string_view v, Options& o) {
         o.seed = ParseWhole<std::uint64_t>(v);
         if (!o.seed) return "--seed expects a whole number from 0 to 2^64-1, got " + Quoted(v);
         return std::string();
       }},
      {"--dt",
       [](std::string_view v, Options& o) {
         const auto dt = ParseWhole<double>(v);
         if (!dt) return NumberError("--dt", v);
         if (!std::isfinite(*dt) || *dt <= 0.0)
           return "--dt must be a positive number of seconds, got " + Quoted(v);
         o.deltaTime = *dt;
         return std::string();
       }},
      {"--frames",
       [](std::string_view v, Options& o) {
         o.frames = ParseWhole<std::int64_t>(v);
         if (!o.frames || *o.frames < 0)
           return "--frames expects a whole number of frames, 0 or more, got " + Quoted(v);
         return std::string();
       }},
      {"--seconds",
       [](std::string_view v, Options& o) {
         o.seconds = ParseWhole<double>(v);
         if (!o.seconds) return NumberError("--seconds", v);
         if (!std::isfinite(*o.seconds) || *o.seconds < 0.0)
           return "--seconds must be 0 or more, got " + Quoted(v);
         return std::string();
       }},
      {"--time-scale",
       [](std::string_view v, Options& o) {
         const auto scale = ParseWhole<float>(v);
         if (!scale) return NumberError("--time-scale", v);
         if (!std::isfinite(*scale) || *scale < 0.0f)
           return "--time-scale must be 0 or more, got " + Quoted(v);
         o.timeScale = *scale;
         return std::string();
       }},
      {"--screen", ParseScreen},
      {"--size", ParseWindowSize},
      {"--input",
       [](std::string_view v, Options& o) {
         if (v.empty()) return std::string("--input needs a file");
         o.input = std::filesystem::path(v);
         return std::string();
       }},
      {"--dump",
       [](std::string_view v, Options& o) {
         if (v.empty()) return std::string("--dump needs a file");
         o.dump = std::filesystem::path(v);
         return std::string();
       }},
      {"--record",
       [](std::string_view v, Options& o) {
         if (v.empty()) return std::string("--record needs a file");
         o.record = std::filesystem::path(v);
         return std::string();
       }},
      {"--report",
       [](std::string_view v, Options& o) {
         if (v.empty()) return std::string("--report needs a file");
         o.report = std::filesystem::path(v);
         return std::string();
       }},
      {"--screenshot",
       [](std::string_view v, Options& o) {
         if (v.empty()) return std::string("--screenshot needs a file");
         o.screenshot = std::filesystem::path(v);
         return std::string();
       }},
  };
  return flags;
}

const ValueFlag* FindValueFlag(std::string_view name) {
  for (const ValueFlag& flag : ValueFlags())
    if (flag.name == name) return &flag;
  return nullptr;
}

std::string CheckCombination(const Options& o) {
  if (o.frames && o.seconds) return "--frames and --seconds cannot be combined; give one";
  if (o.screenshot && o.headless) return "--screenshot needs the window; drop --headless";
  // Two hands on one finger: the recording would replay neither.
  if (o.bot && o.input) return "--bot and --input cannot be combined; the bot plays alone";
  if (o.report && !o.headless) return "--report needs --headless";
  return {};
}

}  // namespace

std::int64_t Options::FrameCount(double step) const {
  if (frames) return *frames;
  const double wanted = seconds.value_or(kDefaultSeconds) / step;
  // A hair under a whole frame still counts as that frame: 5 / (1/60) is 300, not 301.
  const double count = std::ceil(wanted - 1e-6);
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
  return static_cast<std::int64_t>(std::clamp(count, 0.0, kMax));
}

bool Options::Given(std::string_view flag) const {
  return std::find(given.begin(), given.end(), flag) != given.end();
}

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
  ParsedOptions result;
  Options& o = result.options;
  std::vector<std::string_view> seen;
  const auto fail = [&](std::string error) {
    result.error = std::move(error);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--headless") {
      o.headless = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    if (arg == "--bot") {
      o.bot = true;
      continue;
    }
    std::optional<std::string_view> inlineValue;
    if (arg.starts_with("--")) {
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    if (arg == "--headless" || arg == "--help" || arg == "--bot")
      return fail(std::string(arg) + " takes no value");
    const ValueFlag* flag = FindValueFlag(arg);
    if (!flag) {
      if (arg.starts_with("-")) return fail("unknown option " + Quoted(arg) + " (see --help)");
      return fail("unexpected argument " + Quoted(arg) + " (see --help)");
    }
    for (std::string_view before : seen)
      if (before == flag->name) return fail(std::string(flag->name) + " is given twice");
    seen.push_back(flag->name);
    o.given.emplace_back(flag->name);
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
      value = args[++i];
    } else {
      return fail(std::string(flag->name) + " needs a value");
    }
    if (std::string error = flag->apply(value, o); !error.empty()) return fail(std::move(error));
  }
  if (std::string error = CheckCombination(o); !error.empty()) return fail(std::move(error));
  return result;
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + std::max(argc, 0));
  return ParseOptions(args);
}

std::string Usage() {
  return R"(usage: market [--headless] [options]

Without --headless the game opens its window (in builds that have one).

  --headless          run without a window: fixed time step, scripted input
  --data-dir DIR      data folder (default $XDG_DATA_HOME/roadside-market,
                      else ~/.local/share/roadside-market)
  --seed N            random seed (default: from the clock, written to the log)
  --dt S              seconds per frame (default 1/60)
  --frames N          run N frames
  --seconds S         run S seconds of unscaled time, S / dt frames (default 10)
  --time-scale X      game time runs X times real time (default 1; 0 pauses)
  --screen WxH        screen size in pixels (default 1080x1920)
  --input FILE        pointer events, one JSON object a line:
                      {"t":1.5,"type":"down","x":540,"y":700,"touches":1}
                      type is down, move or up; applied at the first frame whose
                      unscaled time reaches t
                      a recording (--record) also holds the seed, screen, time
                      scale and frame steps, used unless given here
  --dump FILE         write the final state as one JSON object
  --bot               the scripted player plays (also in the window)
  --record FILE       write the session's pointer events as an --input file
  --report FILE       headless: write the pacing timeline of the run as JSON
  --screenshot FILE   window builds: render the frames, save a PNG, exit
  --size WxH          window builds: window size in pixels (default 540x960)
  --help              this text

Exit status: 0 clean run, 1 the run failed (a dump that cannot be written),
2 bad arguments or an unreadable input file.
)";
}

}  // namespace market
