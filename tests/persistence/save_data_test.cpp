#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lib/game_session.h"
#include "core/game_data.h"
#include "persistence/data_handler.h"
#include "persistence/save_data_manager.h"
#include "persistence/stored_keys.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/support/temp_folder.h"

namespace market {
namespace {

namespace fs = std::filesystem;

// The default record as the file shows it, fields in the record's order.
const char* const kDefaultFile = R"({
    "storages": [
        {
            "objects": []
        },
        {
            "objects": []
        },
        {
            "objects": []
        },
        {
            "objects": []
        }
    ],
    "carWheelsLvl": [
        -1,
        -1,
        -1,
        -1
    ],
    "carGunLvl": -1,
    "carBumperLvl": -1,
    "carTeslaLvl": -1
}
)";

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> LinesStartingWith(const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : platform::Log::Lines())
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

// The whole game started on a data folder, as a player's launch does.
class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest() {
    options.headless = true;
    options.dataDir = folder.path();
    options.seed = 3;
  }

  void Launch() {
    GameSession session(options);
    for (int i = 0; i < 3; ++i)
      session.engine().Step(1.0 / 60.0);
    (void)session.Finish();
  }
  fs::path File() const { return folder / SaveDataManager::kFileName; }

  platform::testing::TempFolder folder;
  Options options;
};

// The default record is written in the second frame, so the first picture does not wait for it.
TEST_F(SaveFileTest, NewInstallReadsDefaultsAndWritesTheDefaultRecordAfterTheFirstFrame) {
  GameSession session(options);
  session.engine().Step(1.0 / 60.0);
  EXPECT_EQ(GameData::GetPlayerMoney(), 0);
  EXPECT_FALSE(platform::Prefs::HasKey(keys::kCurLvl)) << "so the first analytics level is 1";
  EXPECT_FALSE(platform::Prefs::HasKey(keys::kTutorial)) << "so the tutorial starts at 0";
  ASSERT_TRUE(SaveDataManager::Instance);
  EXPECT_EQ(SaveDataManager::Instance->saveGameData, SaveGameData{});
  EXPECT_FALSE(fs::exists(File())) << "not yet in the first frame";
  session.engine().Step(1.0 / 60.0);
  EXPECT_EQ(Read(File()), kDefaultFile);
  session.engine().Step(1.0 / 60.0);
  EXPECT_EQ(Read(File()), kDefaultFile);
  EXPECT_TRUE(LinesStartingWith("Can't").empty());
}

// A game closed within its first frame leaves no record; the next start makes the same one.
TEST_F(SaveFileTest, GameClosedInItsFirstFrameStartsAnewNextTime) {
  {
    GameSession session(options);
    session.engine().Step(1.0 / 60.0);
    (void)session.Finish();
  }
  EXPECT_FALSE(fs::exists(File()));
  Launch();
  EXPECT_EQ(Read(File()), kDefaultFile);
  EXPECT_TRUE(LinesStartingWith("Can't").empty());
}

// A damaged file is reported once, then replaced by a good one; the game starts all the same.
TEST_F(SaveFileTest, DamagedFileIsReportedAndReplacedByTheDefault) {
  for (const char* damaged : {"{not json", "", "[1, 2]", R"({"carGunLvl": "three"})",
                              R"({"storages": [{"objects": [4, 1.5]}]})"}) {
    SCOPED_TRACE(damaged);
    platform::Log::Clear();
    Write(File(), damaged);
    Launch();
    const auto errors = LinesStartingWith("Can't load data: ");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Read(File()), kDefaultFile);
  }
}

TEST_F(SaveFileTest, StoredRecordIsReadBackAndKeptAsItIs) {
  const std::string kept = R"({"storages": [{"objects": [4, 5]}], "carGunLvl": 2, "extra": 1})";
  Write(File(), kept);
  GameSession session(options);
  session.engine().Step(1.0 / 60.0);
  SaveGameData expected;
  expected.storages = {Storages{{4, 5}}};
  expected.carGunLvl = 2;
  EXPECT_EQ(SaveDataManager::Instance->saveGameData, expected)
      << "fields the file lacks keep their defaults, unknown ones are ignored";
  EXPECT_EQ(Read(File()), kept) << "a good file is only read";
}

// Stored numbers are whole numbers of 32 bits; anything else in their place fails the reading
// and names the field, so the record is never half read or read wrapped round.
TEST(SaveGameDataTest, ReadsWholeNumbersOf32BitsAndNamesAFieldOfTheWrongKind) {
  struct Case {
    const char* text;
    const char* wrongField;  // null: the reading succeeds
  };
  const Case cases[] = {
      {R"({"carGunLvl": 2.0, "carBumperLvl": -2147483648, "carTeslaLvl": 2147483647})", nullptr},
      {R"({"carGunLvl": 2.5})", "carGunLvl"},
      {R"({"carBumperLvl": 3000000000})", "carBumperLvl"},
      {R"({"carTeslaLvl": true})", "carTeslaLvl"},
      {R"({"carWheelsLvl": [1, "x"]})", "carWheelsLvl"},
      {R"({"carWheelsLvl": 1})", "carWheelsLvl"},
      {R"({"storages": [{"objects": [1, null]}]})", "objects"},
      {R"({"storages": [3]})", "storages"},
      {R"({"storages": {"objects": []}})", "storages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const platform::Result<SaveGameData> read = SaveGameDataFromJson(nlohmann::json::parse(c.text));
    if (!c.wrongField) {
      ASSERT_TRUE(read.ok()) << read.error();
      EXPECT_EQ(read->carGunLvl, 2);
      EXPECT_EQ(read->carBumperLvl, -2147483648);
      EXPECT_EQ(read->carTeslaLvl, 2147483647);
      continue;
    }
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find(std::string("\"") + c.wrongField + "\""), std::string::npos)
        << read.error();
  }
}

// The text is written by hand; files written before must look the same, and those were the
// JSON library's four-space layout of the fields in the record's order.
TEST(SaveGameDataTest, TextIsTheJsonLayoutFilesWereWrittenIn) {
  auto asBefore = [](const SaveGameData& data) {
    nlohmann::ordered_json storages = nlohmann::ordered_json::array();
    for (const Storages& storage : data.storages)
      storages.push_back({{"objects", storage.objects}});
    const nlohmann::ordered_json json = {
        {"storages", std::move(storages)}, {"carWheelsLvl", data.carWheelsLvl},
        {"carGunLvl", data.carGunLvl},     {"carBumperLvl", data.carBumperLvl},
        {"carTeslaLvl", data.carTeslaLvl},
    };
    return json.dump(4) + "\n";
  };
  SaveGameData filled;
  filled.storages = {Storages{{4, -5, 2147483647}}, Storages{}, Storages{{-2147483648}}};
  filled.carWheelsLvl = {0, 3};
  filled.carGunLvl = 12;
  SaveGameData bare;
  bare.storages.clear();
  bare.carWheelsLvl.clear();
  for (const SaveGameData& data : {SaveGameData{}, filled, bare}) {
    EXPECT_EQ(ToText(data), asBefore(data));
    const platform::Result<SaveGameData> read =
        SaveGameDataFromJson(nlohmann::json::parse(ToText(data)));
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, data);
  }
}

TEST(DataHandlerTest, UnwritableFolderIsReportedAndNothingElseHappens) {
  platform::testing::TempFolder folder;
  // A plain file where the folder should be: no data folder can be made there, even for root.
  Write(folder / "taken", "");
  const DataHandler handler(folder / "taken" / "data", "GameData.json");
  handler.Save(SaveGameData{});
  EXPECT_EQ(LinesStartingWith("Can't save data: ").size(), 1u);
  EXPECT_FALSE(handler.Load()) << "no file, no message";
  EXPECT_EQ(LinesStartingWith("Can't load data: ").size(), 0u);
}

TEST_F(SaveFileTest, GameGoesOnWhenTheSaveFileCannotBeWritten) {
  fs::create_directories(File());  // a folder in the file's place: the rename must fail
  GameSession session(options);
  for (int i = 0; i < 30; ++i)
    session.engine().Step(1.0 / 60.0);
  EXPECT_EQ(LinesStartingWith("Can't save data: ").size(), 1u);
  EXPECT_EQ(session.engine().time().frameCount(), 30);
}

}  // namespace
}  // namespace market
