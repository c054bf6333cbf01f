/*
 * Moves the save record between memory and its file: loading goes from file to JSON to record,
 * saving from record to text to file.
 */
#include "persistence/data_handler.h"

#include <system_error>

#include "platform/files.h"
#include "platform/log.h"

namespace market {

DataHandler::DataHandler(std::filesystem::path folder, std::string name)
    : path(std::move(folder)), fileName(std::move(name)) {}

std::optional<SaveGameData> DataHandler::Load() const {
  if (path.empty()) return std::nullopt;
  const std::filesystem::path file = FullPath();
  std::error_code error;
  // This overload reports through the error code instead of throwing. A check that fails also
  // returns false, so it counts as having no file and is not logged.
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  platform::Result<nlohmann::json> json = platform::ReadJson(file);
  if (!json) {
    platform::Log::Error("Can't load data: " + json.error());
    return std::nullopt;
  }
  platform::Result<SaveGameData> data = SaveGameDataFromJson(*json);
  if (!data) {
    platform::Log::Error("Can't load data: " + file.string() + ": " + data.error());
    return std::nullopt;
  }
  return std::move(*data);
}

void DataHandler::Save(const SaveGameData& data) const {
  if (path.empty()) return;
  const std::filesystem::path file = FullPath();
  std::error_code error;
  // Creates missing parent folders as well; a folder that is already there is no error.
  std::filesystem::create_directories(path, error);
  if (error) {
    platform::Log::Error("Can't save data: cannot create " + path.string() + ": " +
                         error.message());
    return;
  }
  if (platform::Status written = platform::WriteTextAtomic(file, ToText(data)); !written)
    platform::Log::Error("Can't save data: " + written.error());
}

}  // namespace market
