#include "persistence/save_data_manager.h"

#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace market {

platform::Ref<SaveDataManager> SaveDataManager::Instance;

template <class Visit>
void SaveDataManager::ForEachParticipant(Visit visit) {
  for (const platform::Ref<platform::Component>& participant : saveDataObjects)
    if (auto* data = dynamic_cast<ISaveData*>(participant.Get())) visit(*data);
}

void SaveDataManager::Init() {
  Instance = *this;
  StartGame();
}

void SaveDataManager::StartGame() {
  dataHandler = std::make_unique<DataHandler>(platform::DataFolder::Path(), kFileName);
  saveDataObjects.clear();
  for (ISaveData* participant : gameObject().scene().FindObjectsOfType<ISaveData>())
    if (auto* component = dynamic_cast<platform::Component*>(participant))
      saveDataObjects.emplace_back(*component);
  LoadGame();
}

void SaveDataManager::LoadGame() {
  if (std::optional<SaveGameData> loaded = dataHandler->Load())
    saveGameData = std::move(*loaded);
  else
    NewGame();
  ForEachParticipant([this](ISaveData& participant) { participant.LoadData(saveGameData); });
}

void SaveDataManager::NewGame() {
  saveGameData = SaveGameData{};
  StopRoutine(defaultWrite);
  defaultWrite = StartRoutine(WriteAfterFirstFrame());
}

// The default record holds nothing a player could lose, and writing it costs a phone's first
// frame a good part of its time: it waits until the first picture is out.
platform::Routine SaveDataManager::WriteAfterFirstFrame() {
  co_await platform::NextFrame{};
  co_await platform::NextFrame{};
  dataHandler->Save(saveGameData);
}

void SaveDataManager::SaveGame() {
  StopRoutine(defaultWrite);
  ForEachParticipant([this](ISaveData& participant) { participant.SaveData(saveGameData); });
  dataHandler->Save(saveGameData);
}

}  // namespace market
