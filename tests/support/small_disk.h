#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace platform::testing {

// A disk of its own for one test: a tmpfs of a given size mounted on a folder, in a child process
// with a private mount table (so nothing of it outlives the test, and root is not needed where
// user namespaces are allowed). Run() forks, mounts, runs the body there and reports its
// expectations back through the exit status.
class SmallDisk {
 public:
  SmallDisk(std::filesystem::path folder, std::size_t bytes)
      : folder_(std::move(folder)), bytes_(bytes) {
    std::filesystem::create_directories(folder_);
  }

  const std::filesystem::path& path() const { return folder_; }
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

  // Runs `body` with the disk mounted. False when this machine cannot mount one (the caller
  // skips); otherwise the body's failures are the test's.
  bool Run(const std::function<void()>& body) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      if (!Mount()) _exit(kCannotMount);
      body();
      std::fflush(stdout);
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part on the small disk failed (status " << status << ")";
    return true;
  }

  // Inside the body: the whole disk becomes read-only, or writable again.
  void SetReadOnly(bool readOnly) const {
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    ASSERT_EQ(mount("tmpfs", folder_.c_str(), "tmpfs", flags, Options().c_str()), 0)
        << "remount: " << std::strerror(errno);
  }

  // Inside the body: takes every free byte (into one file, returned) but `leave`.
  std::filesystem::path Fill(std::size_t leave = 0) const {
    const std::filesystem::path filler = folder_ / "filler";
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'f');
    const std::size_t room = std::filesystem::space(folder_).available;
    for (std::size_t written = 0; written + leave + block.size() <= room; written += block.size())
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    return filler;
  }

 private:
  static constexpr int kCannotMount = 77;

  std::string Options() const { return "size=" + std::to_string(bytes_); }

  static bool WriteFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
  }

  // Root may mount in a mount namespace of its own; anyone else first becomes root of a user
  // namespace (where the system allows it).
  bool Mount() const {
    if (unshare(CLONE_NEWNS) != 0) {
      const std::string uid = std::to_string(getuid()), gid = std::to_string(getgid());
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
      WriteFile("/proc/self/setgroups", "deny");
      if (!WriteFile("/proc/self/uid_map", "0 " + uid + " 1") ||
          !WriteFile("/proc/self/gid_map", "0 " + gid + " 1"))
        return false;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("tmpfs", folder_.c_str(), "tmpfs", 0, Options().c_str()) == 0;
  }

  std::filesystem::path folder_;
  std::size_t bytes_;
};

}  // namespace platform::testing
