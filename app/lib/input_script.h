#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "platform/math.h"

namespace market {

// One scripted pointer event of a headless run, in screen pixels (origin bottom left).
struct PointerEvent {
  enum class Type { Down, Move, Up };

  double t = 0.0;  // unscaled seconds since the run began
  Type type = Type::Move;
  platform::Vec2 position{0.0f};
  int touches = 1;

  bool operator==(const PointerEvent&) const = default;
};

// Scripted events in the order they apply (by time; lines with equal times keep file order),
// or a one-line reason naming the source and line number.
struct InputScript {
  std::vector<PointerEvent> events;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads JSON lines: {"t":1.5,"type":"down","x":540,"y":700} with an optional "touches":2.
// Blank lines are skipped. `source` names the input in error texts.
InputScript ParseInputScript(std::istream& in, const std::string& source);
InputScript LoadInputScript(const std::filesystem::path& file);

}  // namespace market
