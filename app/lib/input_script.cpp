#include "app/lib/input_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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
  out = it->get<double>();
  return {};
}

std::string ReadEvent(const json& line, ScriptedPointerEvent& scripted) {
  platform::PointerEvent& event = scripted.event;
  if (!line.is_object()) return "expected a JSON object";
  std::string error = ReadNumber(line, "t", scripted.t);
  if (error.empty() && scripted.t < 0.0) error = "\"t\" must be 0 or more";
  if (!error.empty()) return error;

  const auto type = line.find("type");
  if (type == line.end()) return "missing \"type\"";
  const std::string name = type->is_string() ? type->get<std::string>() : "";
  if (name == "down") {
    event.type = platform::PointerEventType::Down;
  } else if (name == "move") {
    event.type = platform::PointerEventType::Move;
  } else if (name == "up") {
    event.type = platform::PointerEventType::Up;
  } else {
    return "\"type\" must be \"down\", \"move\" or \"up\"";
  }

  double x = 0.0, y = 0.0;
  if (error = ReadNumber(line, "x", x); !error.empty()) return error;
  if (error = ReadNumber(line, "y", y); !error.empty()) return error;
  event.position = {static_cast<float>(x), static_cast<float>(y)};

  if (const auto touches = line.find("touches"); touches != line.end()) {
    if (!touches->is_number_integer() || touches->get<long long>() < 0 ||
        touches->get<long long>() > 10)
      return "\"touches\" must be a whole number from 0 to 10";
    event.touches = touches->get<int>();
  }
  return {};
}

}  // namespace

InputScript ParseInputScript(std::istream& in, const std::string& source) {
  InputScript script;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }))
      continue;
    const json line = json::parse(text, nullptr, /*allow_exceptions=*/false);
    ScriptedPointerEvent event;
    std::string error = line.is_discarded() ? "not valid JSON" : ReadEvent(line, event);
    if (!error.empty()) {
      script.events.clear();
      script.error = source + ":" + std::to_string(number) + ": " + error;
      return script;
    }
    script.events.push_back(event);
  }
  if (in.bad()) script.error = "cannot read " + source;
  std::stable_sort(
      script.events.begin(), script.events.end(),
      [](const ScriptedPointerEvent& a, const ScriptedPointerEvent& b) { return a.t < b.t; });
  return script;
}

InputScript LoadInputScript(const std::filesystem::path& file) {
  errno = 0;
  std::ifstream in(file);
  std::stringstream text;
  if (in) text << in.rdbuf();
  // A folder opens fine and fails only on reading.
  if (!in || in.bad() || std::filesystem::is_directory(file)) {
    const int code = std::filesystem::is_directory(file) ? EISDIR : errno;
    InputScript script;
    script.error = "cannot read input file " + file.string() + ": " +
                   (code != 0 ? std::strerror(code) : "read failed");
    return script;
  }
  return ParseInputScript(text, file.string());
}

}  // namespace market
