#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"

namespace market {

// The entry of `level` in an upgrade table; none outside the table.
template <class Entry>
const Entry* LevelEntry(const std::vector<Entry>& table, std::int32_t level) {
  return level >= 0 && level < static_cast<std::int32_t>(table.size()) ? &table[level] : nullptr;
}

// One upgrade of a stand or of the parking lot: the table of its levels and the stored key that
// keeps the level reached. The level itself is the owner's; it is handed in.
template <class Entry>
struct UpgradeTrack {
  std::string key;
  const std::vector<Entry>& table;

  // The stored level. Levels index the table, so a damaged store is brought back into it.
  std::int32_t StoredLevel() const {
    const std::int32_t stored = platform::Prefs::GetInt(key, 0);
    const std::int32_t last =
        std::max<std::int32_t>(0, static_cast<std::int32_t>(table.size()) - 1);
    const std::int32_t level = std::clamp(stored, 0, last);
    if (level != stored)
      platform::Log::Error("Stored \"" + key + "\" " + std::to_string(stored) + " is outside 0.." +
                           std::to_string(last) + "; using " + std::to_string(level));
    return level;
  }

  // The entry of `level`; none outside the table.
  const Entry* At(std::int32_t level) const { return LevelEntry(table, level); }

  // The entry of the level after `level`; none at the last level.
  const Entry* Next(std::int32_t level) const { return level >= 0 ? At(level + 1) : nullptr; }

  // Whether `money` pays for the step after `level` (each level's price buys the next one). The
  // last level has no step after it, whatever its price says, so a finished stand or lot shows
  // no upgrade hint.
  bool Affordable(std::int32_t level, std::int32_t money) const {
    const Entry* entry = At(level);
    return entry && Next(level) && money >= entry->price;
  }

  // Takes `level` one up and stores it; at the last level nothing changes.
  bool Advance(std::int32_t& level) const {
    if (!Next(level)) return false;
    ++level;
    platform::Prefs::SetInt(key, level);
    return true;
  }
};

}  // namespace market
