/*
 * Keeps the process's data folder and reads and writes whole files, as text or as JSON. Choose
 * only works out a path; Use creates that folder and records it in the static path that Path hands
 * back. The JSON functions sit on ReadText and WriteTextAtomic, so they share their error wording
 * and the replacement by rename. Failures come back as Result or Status values with a message.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;

namespace {

fs::path& CurrentFolder() {
  static fs::path folder = ".";
  return folder;
}

std::string Describe(const fs::path& path, const char* action, int error) {
  return std::string("cannot ") + action + " " + path.string() + ": " + std::strerror(error);
}

// Closes on every path out, so an early return cannot leak a descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closing can report a late write error (network or full file systems); it must be checked.
  int Close() {
    const int result = ::close(fd_);
    // Cleared even when close fails, so the destructor does not close a number that another open
    // may have taken since.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// write may take only part of the text: if 4 of 10 bytes go out, the view drops those 4 and the
// loop sends the other 6. Empty text succeeds without a write.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, yet the caller builds its message from it.
      if (n == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

fs::path DataFolder::Choose(const std::optional<fs::path>& override,
                            const Environment& environment) {
  if (override && !override->empty()) return *override;
  // An unset variable gives an empty path, which is not absolute, so the choice falls through to
  // HOME.
  const fs::path xdg = environment("XDG_DATA_HOME");
  if (xdg.is_absolute()) return xdg / kAppFolder;
  const fs::path home = environment("HOME");
  if (!home.empty()) return home / ".local" / "share" / kAppFolder;
  return fs::path(kAppFolder);
}

fs::path DataFolder::Choose(const std::optional<fs::path>& override) {
  return Choose(override, [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  });
}

Status DataFolder::Use(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    return Status::Failure("cannot create data folder " + folder.string() + ": " + error.message());
  }
  if (!fs::is_directory(folder, error)) {
    return Status::Failure("data folder " + folder.string() + " is not a folder");
  }
  // Reached only after both checks, so a failed Use leaves the earlier folder in place.
  CurrentFolder() = folder;
  return Status::Ok();
}

void DataFolder::Forget() {
  CurrentFolder().clear();
}

const fs::path& DataFolder::Path() {
  return CurrentFolder();
}

Result<std::string> ReadText(const fs::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return Result<std::string>::Failure(Describe(path, "read", errno));
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result<std::string>::Failure(Describe(path, "read", errno));
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

Status WriteTextAtomic(const fs::path& path, std::string_view text) {
  // Same folder as the target, so the rename never crosses file systems.
  fs::path temp = path;
  // The process id keeps two running copies from writing into one temporary file.
  temp += ".tmp-" + std::to_string(::getpid());
  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return Status::Failure(Describe(path, "write", errno));
  // Takes the error by value, since unlink may overwrite errno before the message is built.
  auto fail = [&](int error) {
    ::unlink(temp.c_str());
    return Status::Failure(Describe(path, "write", error));
  };
  if (!WriteAll(fd.get(), text)) return fail(errno);
  // Before the rename: otherwise a power cut could leave the new name on a file whose data never
  // reached the disk.
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (fd.Close() != 0) return fail(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  // The rename itself lives in the folder: flush it too, or a power cut may undo it. Some file
  // systems refuse to sync a folder; the file's data is safe either way.
  const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  FileDescriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) (void)::fsync(folder.get());
  return Status::Ok();
}

Result<nlohmann::json> ReadJson(const fs::path& path) {
  Result<std::string> text = ReadText(path);
  if (!text) return Result<nlohmann::json>::Failure(text.error());
  Result<nlohmann::json> value = ParseJson(*text);
  // The parser knows no file name, so it is added here; ReadText's message already holds it.
  if (!value) return Result<nlohmann::json>::Failure(path.string() + ": " + value.error());
  return value;
}

Status WriteJsonAtomic(const fs::path& path, const nlohmann::json& value, int indent) {
  // Bytes that are not valid UTF-8 become U+FFFD; by default dump would throw on them.
  return WriteTextAtomic(
      path, value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace platform
