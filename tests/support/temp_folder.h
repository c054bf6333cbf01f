/*
 * Derives a directory path from the running test's suite, name and process id, creates it empty,
 * and deletes it when the object goes out of scope.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace platform::testing {

// A fresh folder per test, removed afterwards; named after the test so leftovers are traceable.
class TempFolder {
 public:
  TempFolder() {
    // Construct only while a test runs: gtest has no current test info outside one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "market-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                       std::to_string(::getpid());
    // A slash left in would nest directories, and removing path_ would leave the parent behind.
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised tests
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error code a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::testing
