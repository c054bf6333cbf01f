#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace platform::testing {
namespace {

// Tests that build the whole game, without choosing a data folder, would leave its save file in
// whatever folder they were started from: they get one of their own, removed at the end.
class TestDataFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("market-tests-data-" + std::to_string(::getpid()));
    (void)DataFolder::Use(path_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path path_;
};

[[maybe_unused]] ::testing::Environment* const kRegistered =
    ::testing::AddGlobalTestEnvironment(new TestDataFolder);

}  // namespace
}  // namespace platform::testing
