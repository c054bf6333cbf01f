#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/status.h"

namespace platform {

// The value of a JSON text (RFC 8259, UTF-8, an optional byte-order mark in front), or where and
// why it is not one ("parse error at line 2, column 7: ..."); never throws. Numbers come out as
// the JSON library's own reader makes them: a whole number as a signed (negative) or unsigned
// integer when it fits 64 bits, anything else as the nearest double; of repeated keys the last
// one counts. Our own reader: the library's brings the C library's strtod into the web module.
Result<nlohmann::json> ParseJson(std::string_view text);

}  // namespace platform
