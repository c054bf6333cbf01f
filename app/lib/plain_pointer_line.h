#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/lib/input_script.h"

namespace market {

// A pointer line in the shape scripts and recordings write it, {"t":1.5,"type":"down","x":540,
// "y":700} with an optional "touches", read straight from its text: a long script holds thousands
// of them, and a document per line cost more than the rest of the start. Anything else (other or
// repeated keys, escapes, nested values, values the full reader refuses, text that is not JSON)
// is declined, so the full reader takes that line and words its error. `frame` is the frame step
// the line belongs to (-1 for none).
std::optional<ScriptedPointerEvent> ReadPlainPointerLine(std::string_view text, std::int64_t frame);

}  // namespace market
