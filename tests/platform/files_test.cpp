/*
 * Exercises the choice of data folder and the reading and writing of text and JSON on a real file
 * system. Each test that touches the disk works in its own TempFolder, so counting that folder's
 * entries tells whether a write left anything besides its target. Failed writes are brought about
 * for real, by a file size limit and by a folder in the target's place, and what remains on disk
 * is then checked.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::TempFolder;

// In override, nullopt means that none was given, while an empty path is one that was given but
// says nothing. Both fall through to the environment.
struct FolderCase {
  const char* what;
  std::optional<fs::path> override;
  std::map<std::string, std::string> environment;
  fs::path expected;
};

TEST(DataFolderTest, ChoosesOverrideThenXdgThenHome) {
  const FolderCase cases[] = {
      {"override wins",
       fs::path("/tmp/mine"),
       {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}},
       "/tmp/mine"},
      {"xdg", std::nullopt, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/roadside-market"},
      {"relative xdg is ignored",
       std::nullopt,
       {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}},
       "/h/.local/share/roadside-market"},
      {"empty override is ignored",
       fs::path(),
       {{"HOME", "/h"}},
       "/h/.local/share/roadside-market"},
      {"nothing set", std::nullopt, {}, "roadside-market"},
  };
  for (const FolderCase& c : cases) {
    // Takes the place of the process environment, so the result does not depend on the machine. A
    // name not in the map reads as empty, which Choose must treat as unset.
    auto environment = [&](const char* name) {
      auto it = c.environment.find(name);
      return it == c.environment.end() ? std::string() : it->second;
    };
    EXPECT_EQ(DataFolder::Choose(c.override, environment), c.expected) << c.what;
  }
}

TEST(DataFolderTest, UseCreatesMissingFoldersAndRefusesAFile) {
  TempFolder temp;
  const fs::path nested = temp / "a/b/c";
  ASSERT_TRUE(DataFolder::Use(nested).ok());
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_EQ(DataFolder::Path(), nested);

  ASSERT_TRUE(WriteTextAtomic(temp / "plain", "x").ok());
  // The path exists but is a plain file, so it can neither serve as a folder nor be created as
  // one.
  const Status refused = DataFolder::Use(temp / "plain");
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(DataFolder::Path(), nested) << "a failed Use keeps the previous folder";
}

TEST(FilesTest, WriteThenReadRoundTripsAndReplaces) {
  TempFolder temp;
  const fs::path file = temp / "GameData.json";
  // The longer text goes first, so that any tail of it left behind would show in the second read.
  ASSERT_TRUE(WriteTextAtomic(file, "first version, longer than the second").ok());
  ASSERT_TRUE(WriteTextAtomic(file, "second").ok());
  Result<std::string> text = ReadText(file);
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(*text, "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1)
      << "no temporary file left behind";
}

TEST(FilesTest, ReadErrorsNameTheFileAndTheReason) {
  TempFolder temp;
  fs::create_directories(temp / "folder");
  const struct {
    fs::path path;
    const char* reason;
  } cases[] = {
      {temp / "missing.json", "No such file or directory"},
      {temp / "folder", "Is a directory"},
  };
  for (const auto& c : cases) {
    Result<std::string> text = ReadText(c.path);
    ASSERT_FALSE(text.ok()) << c.path;
    EXPECT_EQ(text.error(), "cannot read " + c.path.string() + ": " + c.reason);
  }
}

TEST(FilesTest, FullDiskLeavesTheOldFileWhole) {
  TempFolder temp;
  const fs::path file = temp / "GameData.json";
  ASSERT_TRUE(WriteTextAtomic(file, "old contents").ok());
  Status status = Status::Ok();
  {
    FileSizeLimit full(1000);
    // 4000 bytes against a limit of 1000: the write fails partway, and the old file must not have
    // been touched by then. The status lives outside the block so that it can be checked after
    // full is gone.
    status = WriteTextAtomic(file, std::string(4000, 'x'));
  }
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "cannot write " + file.string() + ": File too large");
  EXPECT_EQ(*ReadText(file), "old contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
}

TEST(FilesTest, FailedRenameRemovesTheTemporaryFile) {
  TempFolder temp;
  fs::create_directories(temp / "taken" / "inside");  // a non-empty folder cannot be replaced
  const Status status = WriteTextAtomic(temp / "taken", "text");
  ASSERT_FALSE(status.ok());
  // The iterator does not descend into folders, so the one entry is "taken" itself and "inside" is
  // not counted.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
}

TEST(FilesTest, JsonRoundTripAndParseErrors) {
  TempFolder temp;
  // In this library a braced list of pairs that start with a string becomes an object, while the
  // four -1 stay an array.
  const nlohmann::json value = {{"carGunLvl", -1}, {"carWheelsLvl", {-1, -1, -1, -1}}};
  ASSERT_TRUE(WriteJsonAtomic(temp / "a.json", value).ok());
  Result<nlohmann::json> back = ReadJson(temp / "a.json");
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, value);

  ASSERT_TRUE(WriteTextAtomic(temp / "bad.json", "{\"carGunLvl\": ").ok());
  Result<nlohmann::json> bad = ReadJson(temp / "bad.json");
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("parse error"), std::string::npos) << bad.error();
  EXPECT_EQ(bad.error().rfind((temp / "bad.json").string(), 0), 0u) << bad.error();
}

}  // namespace
}  // namespace platform
