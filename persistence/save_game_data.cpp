/*
 * Converts the save record to text and back. ToText builds the JSON by hand, so field order and
 * spacing are fixed here, while reading takes parsed JSON and looks fields up by name, in whatever
 * order they come. The reading helpers return false on failure and fill their output only once the
 * whole value has passed; the name of the offending field travels out through a shared string. A
 * new field of the record has to be added in both directions.
 */
#include "persistence/save_game_data.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace market {
namespace {

using Json = nlohmann::json;

// A stored number: an integer of 32 bits, written with or without a fraction of zero.
bool ReadNumber(const Json& value, std::int32_t& out) {
  if (!value.is_number()) return false;
  // A double holds every 32-bit integer exactly, so the checks lose nothing: 3.0 reads as 3, while
  // 3.5 and 2147483648 are refused.
  const double number = value.get<double>();
  if (number != std::floor(number) || number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(number);
  return true;
}

bool ReadNumbers(const Json& value, std::vector<std::int32_t>& out) {
  if (!value.is_array()) return false;
  std::vector<std::int32_t> numbers(value.size());
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (!ReadNumber(value[i], numbers[i])) return false;
  out = std::move(numbers);
  return true;
}

// A field the object lacks keeps its default; one of the wrong kind is named.
template <class T>
bool ReadField(const Json& object, const char* name, T& field, std::string& wrong) {
  const auto it = object.find(name);
  if (it == object.end()) return true;
  bool read = false;
  if constexpr (std::is_same_v<T, std::int32_t>)
    read = ReadNumber(*it, field);
  else
    read = ReadNumbers(*it, field);
  if (!read) wrong = name;
  return read;
}

bool ReadStorages(const Json& json, std::vector<Storages>& out, std::string& wrong) {
  const auto it = json.find("storages");
  if (it == json.end()) return true;
  // Set ahead of the checks, so it means something only when false is returned. A slot that is no
  // object is reported as "storages"; a bad list inside a slot makes ReadField overwrite this with
  // "objects".
  wrong = "storages";
  if (!it->is_array()) return false;
  std::vector<Storages> storages;
  for (const Json& storage : *it)
    if (!storage.is_object() ||
        !ReadField(storage, "objects", storages.emplace_back().objects, wrong))
      return false;
  // Replaces the whole list, default slots included: a file with two slots gives a record with
  // two, not four.
  out = std::move(storages);
  return true;
}

// A list of numbers as the file lays it out: one a line, four spaces deeper than the list, which
// sits `depth` levels in.
void AppendNumbers(std::string& text, const std::vector<std::int32_t>& numbers, int depth) {
  if (numbers.empty()) {
    text += "[]";
    return;
  }
  // At depth 3 the numbers stand 16 spaces in and the closing bracket 12.
  const std::string inside(4 * (depth + 1), ' ');
  text += "[\n";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    text += inside + std::to_string(numbers[i]);
    text += i + 1 < numbers.size() ? ",\n" : "\n";
  }
  text += std::string(4 * depth, ' ') + "]";
}

}  // namespace

std::string ToText(const SaveGameData& data) {
  std::string text = "{\n    \"storages\": ";
  if (data.storages.empty()) {
    text += "[]";
  } else {
    text += "[\n";
    for (std::size_t i = 0; i < data.storages.size(); ++i) {
      text += "        {\n            \"objects\": ";
      AppendNumbers(text, data.storages[i].objects, 3);
      text += i + 1 < data.storages.size() ? "\n        },\n" : "\n        }\n";
    }
    text += "    ]";
  }
  text += ",\n    \"carWheelsLvl\": ";
  AppendNumbers(text, data.carWheelsLvl, 1);
  text += ",\n    \"carGunLvl\": " + std::to_string(data.carGunLvl);
  text += ",\n    \"carBumperLvl\": " + std::to_string(data.carBumperLvl);
  text += ",\n    \"carTeslaLvl\": " + std::to_string(data.carTeslaLvl);
  text += "\n}\n";
  return text;
}

platform::Result<SaveGameData> SaveGameDataFromJson(const Json& json) {
  using Read = platform::Result<SaveGameData>;
  if (!json.is_object()) return Read::Failure("the save file holds no object");
  SaveGameData data;
  std::string wrong;
  // Stops at the first field that fails, so the message names that one.
  if (!ReadStorages(json, data.storages, wrong) ||
      !ReadField(json, "carWheelsLvl", data.carWheelsLvl, wrong) ||
      !ReadField(json, "carGunLvl", data.carGunLvl, wrong) ||
      !ReadField(json, "carBumperLvl", data.carBumperLvl, wrong) ||
      !ReadField(json, "carTeslaLvl", data.carTeslaLvl, wrong))
    return Read::Failure("\"" + wrong + "\" is not what the save file keeps there");
  return data;
}

}  // namespace market
