#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "persistence/data_handler.h"
#include "persistence/i_save_data.h"
#include "persistence/save_game_data.h"
#include "platform/component.h"
#include "platform/object.h"

namespace market {

// Keeps "GameData.json" in the data folder: loads it at start-up (writing a new one in the second
// frame when there is none, or when it cannot be read) and hands the record to the components
// that take part in it.
class SaveDataManager : public platform::Component, public ISingleton {
 public:
  static constexpr const char* kFileName = "GameData.json";

  static platform::Ref<SaveDataManager> Instance;

  SaveGameData saveGameData;
  std::unique_ptr<DataHandler> dataHandler;
  // Participants (components implementing ISaveData), found once at start; one destroyed since
  // is skipped.
  std::vector<platform::Ref<platform::Component>> saveDataObjects;

  void Init() override;
  void StartGame();
  void LoadGame();
  // The default record, written in the frame after the first.
  void NewGame();
  // Lets every participant fill the record, then writes it.
  void SaveGame();

 private:
  platform::Routine WriteAfterFirstFrame();
  platform::RoutineHandle defaultWrite;
  template <class Visit>
  void ForEachParticipant(Visit visit);
};

}  // namespace market
