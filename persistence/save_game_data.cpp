#include "persistence/save_game_data.h"

namespace market {
namespace {

template <class T>
void ReadField(const nlohmann::json& json, const char* name, T& field) {
  if (auto it = json.find(name); it != json.end()) it->get_to(field);
}

}  // namespace

nlohmann::ordered_json ToJson(const SaveGameData& data) {
  nlohmann::ordered_json storages = nlohmann::ordered_json::array();
  for (const Storages& storage : data.storages)
    storages.push_back({{"objects", storage.objects}});
  return {
      {"storages", std::move(storages)}, {"carWheelsLvl", data.carWheelsLvl},
      {"carGunLvl", data.carGunLvl},     {"carBumperLvl", data.carBumperLvl},
      {"carTeslaLvl", data.carTeslaLvl},
  };
}

SaveGameData SaveGameDataFromJson(const nlohmann::json& json) {
  if (!json.is_object())
    throw nlohmann::json::type_error::create(302, "the save file holds no object", &json);
  SaveGameData data;
  if (auto it = json.find("storages"); it != json.end()) {
    data.storages.clear();
    for (const nlohmann::json& storage : it->get_ref<const nlohmann::json::array_t&>()) {
      Storages& slot = data.storages.emplace_back();
      ReadField(storage, "objects", slot.objects);
    }
  }
  ReadField(json, "carWheelsLvl", data.carWheelsLvl);
  ReadField(json, "carGunLvl", data.carGunLvl);
  ReadField(json, "carBumperLvl", data.carBumperLvl);
  ReadField(json, "carTeslaLvl", data.carTeslaLvl);
  return data;
}

}  // namespace market
