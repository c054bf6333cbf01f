#include "backend/core/folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "tests/support/temp_folder.h"

namespace platform {
namespace {

TEST(FolderLockTest, OneHolderAtATimeAndAStaleFileIsNoHolder) {
  testing::TempFolder temp;
  // What a killed copy leaves: the file with its process id, but no lock on it.
  std::ofstream(temp / FolderLock::kFileName) << "999999";
  std::optional<FolderLock> held;
  {
    auto first = FolderLock::Take(temp.path());
    ASSERT_TRUE(first.ok()) << first.error();
    held.emplace(std::move(*first));
  }
  auto second = FolderLock::Take(temp.path());
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(),
            "held by another copy of the game (process " + std::to_string(getpid()) + ")");
  held.reset();
  EXPECT_TRUE(FolderLock::Take(temp.path()).ok()) << "let go with its holder";
}

}  // namespace
}  // namespace platform
