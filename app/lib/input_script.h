#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "platform/input.h"

namespace market {

// One scripted pointer event of a headless run and the unscaled time at which it applies.
struct ScriptedPointerEvent {
  double t = 0.0;
  platform::PointerEvent event;
};

// Scripted events in the order they apply (by time; lines with equal times keep file order),
// or a one-line reason naming the source and line number.
struct InputScript {
  std::vector<ScriptedPointerEvent> events;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Reads JSON lines: {"t":1.5,"type":"down","x":540,"y":700} in screen pixels (origin bottom
// left) with an optional "touches":2; without it the input picks the usual count. Blank lines
// are skipped. `source` names the input in error texts.
InputScript ParseInputScript(std::istream& in, const std::string& source);
InputScript LoadInputScript(const std::filesystem::path& file);

}  // namespace market
