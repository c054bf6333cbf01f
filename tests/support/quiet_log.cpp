#include <gtest/gtest.h>

#include <iostream>

#include "platform/log.h"

namespace {

// Tests run quiet: the game's log lines of a test are shown only when it fails, after its
// results. Each test starts with an empty log and leaves no log file open for the next one.
class QuietLog : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    platform::Log::Clear();
    platform::Log::SetEcho(false);
  }

  void OnTestEnd(const ::testing::TestInfo& test) override {
    if (test.result()->Failed()) {
      std::cerr << "Log of " << test.test_suite_name() << "." << test.name() << ":\n";
      for (const std::string& line : platform::Log::Lines())
        std::cerr << "  " << line << '\n';
    }
    platform::Log::CloseFile();
    platform::Log::Clear();
  }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new QuietLog);
  return true;
}();

}  // namespace
