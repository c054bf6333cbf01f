/*
 * Parses text with one JSON object a line into pointer events, screen sizes, frame steps and
 * optional session settings. The parser hands each line that is not blank to the settings reader
 * or the general one, and these lean on small field readers. They return an empty string for
 * success or an error text, to which the parser adds the source and line number. The first bad
 * line drops everything read so far, so callers check ok() before they use a script.
 */
#include "app/lib/input_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/json_reader.h"

namespace market {
namespace {

using nlohmann::json;

// A finite number field, or an error text.
std::string ReadNumber(const json& line, const char* key, double& out) {
  const auto it = line.find(key);
  if (it == line.end()) return std::string("missing \"") + key + "\"";
  // Positions are floats in the game; a value beyond float range would arrive as infinity.
  if (!it->is_number() || !std::isfinite(static_cast<float>(it->get<double>())))
    return std::string("\"") + key + "\" must be a number";
  // Written only on success, so after an error the caller's variable keeps its old value.
  out = it->get<double>();
  return {};
}

// One limit serves both the starting screen in the settings and later screen lines.
constexpr int kMaxScreenSide = 16384;

// A whole number field within [low, high] (low is 0 or more), or an error text.
template <class T>
std::string ReadWhole(const json& line, const char* key, T low, T high, T& out) {
  // The comparison is made in unsigned 64-bit because a seed may be as large as 2^64 - 1, which no
  // signed type here could hold. A number written as 5.0 parses as a float and is refused.
  const auto it = line.find(key);
  if (it == line.end()) return std::string("missing \"") + key + "\"";
  // Non-negative whole numbers parse as unsigned; a negative one is out of every range here.
  const bool fits = it->is_number_unsigned() &&
                    it->get<std::uint64_t>() >= static_cast<std::uint64_t>(low) &&
                    it->get<std::uint64_t>() <= static_cast<std::uint64_t>(high);
  if (!fits)
    return std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) +
           " to " + std::to_string(high);
  out = static_cast<T>(it->get<std::uint64_t>());
  return {};
}

// Checks a bare array element, so there is no key to name in the error. A whole number too large
// for long long turns negative in the conversion and fails the lower bound.
std::string ReadSide(const json& value, int& out) {
  if (!value.is_number_integer() || value.get<long long>() < 1 ||
      value.get<long long>() > kMaxScreenSide)
    return "screen sides must be whole numbers from 1 to " + std::to_string(kMaxScreenSide);
  out = value.get<int>();
  return {};
}

// The first line of a recording: the settings the session ran with.
std::string ReadSettings(const json& line, RecordedSettings& settings) {
  // Each setting is optional. One that is absent stays unset, and WithRecordedSettings then leaves
  // that option as it was.
  std::string error;
  if (line.contains("seed")) {
    std::uint64_t seed = 0;
    if (error = ReadWhole<std::uint64_t>(line, "seed", 0, std::numeric_limits<std::uint64_t>::max(),
                                         seed);
        !error.empty())
      return error;
    settings.seed = seed;
  }
  if (const auto screen = line.find("screen"); screen != line.end()) {
    if (!screen->is_array() || screen->size() != 2) return "\"screen\" must be [width, height]";
    int w = 0, h = 0;
    // Both sides are read into locals first, so the settings get a full pair or nothing.
    if (error = ReadSide((*screen)[0], w); !error.empty()) return error;
    if (error = ReadSide((*screen)[1], h); !error.empty()) return error;
    settings.screenWidth = w;
    settings.screenHeight = h;
  }
  if (line.contains("timeScale")) {
    double scale = 0.0;
    if (error = ReadNumber(line, "timeScale", scale); !error.empty()) return error;
    if (scale < 0.0) return "\"timeScale\" must be 0 or more";
    settings.timeScale = static_cast<float>(scale);
  }
  if (line.contains("dt")) {
    double dt = 0.0;
    if (error = ReadNumber(line, "dt", dt); !error.empty()) return error;
    // With a fixed step of 0 the clock would stand still and an event at a later time would never
    // fall due. A single frame line may still be 0 long.
    if (dt <= 0.0) return "\"dt\" must be a positive number of seconds";
    settings.deltaTime = dt;
  }
  if (line.contains("frames")) {
    std::int64_t frames = 0;
    if (error = ReadWhole<std::int64_t>(line, "frames", 0, std::numeric_limits<std::int64_t>::max(),
                                        frames);
        !error.empty())
      return error;
    settings.frames = frames;
  }
  return {};
}

// Gets every type name ReadLine did not handle itself, so an unknown one ends in the error that
// lists all five.
std::string ReadPointer(const json& line, const std::string& name, ScriptedPointerEvent& scripted) {
  platform::PointerEvent& event = scripted.event;
  if (name == "down") {
    event.type = platform::PointerEventType::Down;
  } else if (name == "move") {
    event.type = platform::PointerEventType::Move;
  } else if (name == "up") {
    event.type = platform::PointerEventType::Up;
  } else {
    return "\"type\" must be \"down\", \"move\", \"up\", \"frame\" or \"screen\"";
  }

  double x = 0.0, y = 0.0;
  std::string error;
  if (error = ReadNumber(line, "x", x); !error.empty()) return error;
  if (error = ReadNumber(line, "y", y); !error.empty()) return error;
  event.position = {static_cast<float>(x), static_cast<float>(y)};

  // A line may leave the finger count out; the event then keeps the default it was made with.
  if (const auto touches = line.find("touches"); touches != line.end()) {
    if (!touches->is_number_integer() || touches->get<long long>() < 0 ||
        touches->get<long long>() > 10)
      return "\"touches\" must be a whole number from 0 to 10";
    event.touches = touches->get<int>();
  }
  return {};
}

// One line after the settings; adds what it holds to the script.
std::string ReadLine(const json& line, InputScript& script) {
  if (!line.is_object()) return "expected a JSON object";
  double t = 0.0;
  std::string error = ReadNumber(line, "t", t);
  if (error.empty() && t < 0.0) error = "\"t\" must be 0 or more";
  if (!error.empty()) return error;

  const auto type = line.find("type");
  if (type == line.end()) return "missing \"type\"";
  // A type that is not a string becomes an empty name, which ReadPointer refuses, so get is not
  // called on the wrong kind of value, where it would throw.
  const std::string name = type->is_string() ? type->get<std::string>() : "";
  // Lines after a frame step belong to that frame.
  const std::int64_t frame =
      script.frameSteps.empty() ? -1 : static_cast<std::int64_t>(script.frameSteps.size()) - 1;
  if (name == "frame") {
    double dt = 0.0;
    if (error = ReadNumber(line, "dt", dt); !error.empty()) return error;
    if (dt < 0.0) return "\"dt\" must be 0 or more";
    // Adding the step moves the lines below it to a new frame: after the third frame line they get
    // index 2. The line's own time is checked but not kept.
    script.frameSteps.push_back(dt);
    return {};
  }
  if (name == "screen") {
    ScriptedScreenSize size{t, frame, 0, 0, {}};
    if (error = ReadWhole(line, "w", 1, kMaxScreenSide, size.width); !error.empty()) return error;
    if (error = ReadWhole(line, "h", 1, kMaxScreenSide, size.height); !error.empty()) return error;
    // Without insets the size carries the defaults, and a replay applies those too, so insets from
    // an earlier screen line do not linger.
    if (const auto insets = line.find("insets"); insets != line.end()) {
      // The order of the tests matters: the size and the elements are looked at only once the
      // value is known to be an array, and each element is read as a number only after it proves
      // to be one.
      const bool four =
          insets->is_array() && insets->size() == 4 &&
          std::all_of(insets->begin(), insets->end(), [](const json& v) {
            return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0;
          });
      if (!four) return "\"insets\" must be [left, bottom, right, top] in pixels, 0 or more";
      size.insets = {(*insets)[0].get<float>(), (*insets)[1].get<float>(),
                     (*insets)[2].get<float>(), (*insets)[3].get<float>()};
    }
    script.screenSizes.push_back(size);
    return {};
  }
  ScriptedPointerEvent event{t, {}, frame};
  if (error = ReadPointer(line, name, event); !error.empty()) return error;
  script.events.push_back(event);
  return {};
}

}  // namespace

InputScript ParseInputScript(std::istream& in, const std::string& source) {
  InputScript script;
  std::string text;
  bool first = true;
  // Blank lines are counted too, so the number in an error matches what an editor shows.
  for (int number = 1; std::getline(in, text); ++number) {
    // Skipping here leaves `first` set, so the settings may follow blank lines. The lambda takes
    // unsigned char because isspace is undefined for negative values, which bytes beyond ASCII can
    // give as plain char.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }))
      continue;
    const platform::Result<json> parsed = platform::ParseJson(text);
    std::string error;
    if (!parsed) {
      error = "not valid JSON";
    } else if (first && parsed->is_object() && !parsed->contains("type")) {
      error = ReadSettings(*parsed, script.settings);
    } else {
      error = ReadLine(*parsed, script);
    }
    // Cleared whatever the line held, so an object without a type is taken for settings only in
    // first place; further down ReadLine refuses it.
    first = false;
    if (!error.empty()) {
      InputScript failed;
      failed.error = source + ":" + std::to_string(number) + ": " + error;
      return failed;
    }
  }
  // getline stops in the same way at the end and on a read error; only bad() tells them apart.
  if (in.bad()) script.error = "cannot read " + source;
  // Orders by frame, then by time within a frame. Lines from before the first frame step have
  // frame -1 and come first. QueueInput walks the lists with a cursor and depends on this order.
  const auto byTurn = [](const auto& a, const auto& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.t < b.t;
  };
  // The sort is stable, so a down and an up at the same time keep their order in the file.
  std::stable_sort(script.events.begin(), script.events.end(), byTurn);
  std::stable_sort(script.screenSizes.begin(), script.screenSizes.end(), byTurn);
  return script;
}

InputScript LoadInputScript(const std::filesystem::path& file) {
  // Cleared so that a code left by an earlier call is not reported as the reason this file failed.
  errno = 0;
  std::ifstream in(file);
  std::stringstream text;
  // An empty file puts only `text` into a failed state, not `in`. The parser then reads no line
  // and returns an empty script without an error.
  if (in) text << in.rdbuf();
  // A folder opens fine and fails only on reading.
  if (!in || in.bad() || std::filesystem::is_directory(file)) {
    // A folder gets its code set by hand, since errno need not name the cause when opening it
    // succeeded.
    const int code = std::filesystem::is_directory(file) ? EISDIR : errno;
    InputScript script;
    script.error = "cannot read input file " + file.string() + ": " +
                   (code != 0 ? std::strerror(code) : "read failed");
    return script;
  }
  return ParseInputScript(text, file.string());
}

}  // namespace market
