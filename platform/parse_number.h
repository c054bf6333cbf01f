#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The whole text as a decimal number, like std::from_chars in general format ("1.5", "-2e3",
// "inf"; no leading space, '+' or hex). Empty when anything is left over. Exists because the
// web toolchain's library has no floating-point from_chars.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace platform
