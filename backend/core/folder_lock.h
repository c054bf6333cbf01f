#pragma once

#include <filesystem>

#include "platform/status.h"

namespace platform {

// One copy of the game per data folder: an exclusive lock on a file in the folder, held as long
// as this object lives. The system lets go of it when the process ends, however it ends, so a
// killed game never leaves the folder locked.
class FolderLock {
 public:
  static constexpr const char* kFileName = "lock";

  // The folder's lock, or why it is not ours ("held by another copy of the game (process N)").
  // A folder where no lock file can be made (write-protected) counts as ours.
  static Result<FolderLock> Take(const std::filesystem::path& folder);

  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace platform
