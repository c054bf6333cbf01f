#pragma once

#include "persistence/save_game_data.h"

namespace market {

// A component that keeps part of its state in the save file. The save manager hands it the record
// after loading, and asks it to fill the record (or replace it) before saving.
class ISaveData {
 public:
  virtual ~ISaveData() = default;
  virtual void LoadData(const SaveGameData& data) = 0;
  virtual void SaveData(SaveGameData& data) = 0;
};

}  // namespace market
