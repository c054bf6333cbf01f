#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "platform/engine.h"

namespace market {

// The state a headless run reports at its end: clocks, stored preferences, log lines and every
// object of the scene (depth first, inactive ones included) with its world placement and
// component types. Tools and tests read it; keys are stable.
nlohmann::json DumpState(platform::Engine& engine, const nlohmann::json& prefs,
                         std::span<const std::string> log);

// One object's entry: name, path "Root/Child", active (in hierarchy), activeSelf, position,
// rotation [x, y, z, w], scale, components.
nlohmann::json DumpObject(const platform::GameObject& object);

// Writes the dump; returns an empty string or a one-line reason (a full disk, a missing folder).
std::string WriteDump(const std::filesystem::path& file, const nlohmann::json& dump);

}  // namespace market
