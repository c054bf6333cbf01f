#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "persistence/save_game_data.h"

namespace market {

// Reads and writes the save record as a JSON file in a folder. Failures are logged
// ("Can't load data: ...", "Can't save data: ...") and never thrown: the game goes on. Without a
// folder (progress kept in memory) nothing is read or written.
class DataHandler {
 public:
  DataHandler(std::filesystem::path path, std::string fileName);

  // None when there is no file (quietly) or it cannot be read or understood (logged).
  std::optional<SaveGameData> Load() const;
  // Pretty-printed and written whole: a crash mid-write leaves the old file, never a torn one.
  void Save(const SaveGameData& data) const;

  std::filesystem::path FullPath() const { return path / fileName; }

  std::filesystem::path path;
  std::string fileName;
};

}  // namespace market
