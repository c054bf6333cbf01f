#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace platform::testing {
namespace {

// Tests that build the whole game, without choosing a data folder, would leave its save file in
// whatever folder they were started from: they get one of their own, removed at the end.
std::filesystem::path TestFolder() {
  return std::filesystem::temp_directory_path() /
         ("market-tests-data-" + std::to_string(::getpid()));
}

class TestDataFolder : public ::testing::Environment {
 public:
  void SetUp() override { (void)DataFolder::Use(TestFolder()); }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(TestFolder(), ignored);
  }
};

// Every test starts in it again, so a folder an earlier test's session chose (and removed), or
// forgot, does not carry over into the next test.
class BackToTestDataFolder : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { (void)DataFolder::Use(TestFolder()); }
};

bool Register() {
  ::testing::AddGlobalTestEnvironment(new TestDataFolder);
  ::testing::UnitTest::GetInstance()->listeners().Append(new BackToTestDataFolder);
  return true;
}

[[maybe_unused]] const bool kRegistered = Register();

}  // namespace
}  // namespace platform::testing
