#include "backend/core/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

Result<FolderLock> FolderLock::Take(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A write-protected folder still takes a lock on a lock file that is there already; where
  // there is none and none can be made, no copy of the game can write the folder either.
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FolderLock(-1);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return FolderLock(fd);  // a file system without locks
    // The holder wrote its process id, so the player can tell which copy it is.
    char holder[32] = {};
    const ssize_t read = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    const std::string process = read > 0 ? std::string(holder, static_cast<std::size_t>(read)) : "";
    return Result<FolderLock>::Failure("held by another copy of the game" +
                                       (process.empty() ? "" : " (process " + process + ")"));
  }
  // The process id tells a second copy who holds the folder; the lock holds without it too.
  const std::string pid = std::to_string(::getpid());
  [[maybe_unused]] const bool noted =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) >= 0;
  return FolderLock(fd);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets go of the lock
}

}  // namespace platform
