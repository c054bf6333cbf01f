#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/status.h"

namespace market {

// One storage slot of the save file: a list of stored numbers.
struct Storages {
  std::vector<std::int32_t> objects;

  bool operator==(const Storages&) const = default;
};

// The record kept in "GameData.json". A new record holds four empty storages and every car part
// at level -1 (none fitted).
struct SaveGameData {
  std::vector<Storages> storages = std::vector<Storages>(4);
  std::vector<std::int32_t> carWheelsLvl = {-1, -1, -1, -1};
  std::int32_t carGunLvl = -1;
  std::int32_t carBumperLvl = -1;
  std::int32_t carTeslaLvl = -1;

  bool operator==(const SaveGameData&) const = default;
};

// The file's text keeps the fields in the record's order, laid out as JSON indented by four
// spaces, ending in a newline. Reading starts from the defaults: a field the file lacks keeps its
// default and names the record does not know are ignored, but a field of the wrong kind (not a
// whole number of 32 bits, or not a list of them) fails, naming it.
std::string ToText(const SaveGameData& data);
platform::Result<SaveGameData> SaveGameDataFromJson(const nlohmann::json& json);

}  // namespace market
