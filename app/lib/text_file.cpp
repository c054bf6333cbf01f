#include "app/lib/text_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace market {

std::string WriteTextFile(const std::filesystem::path& file, std::string_view text,
                          std::string_view what) {
  const auto failure = [&] {
    const int code = errno;
    return "cannot write " + std::string(what) + " " + file.string() + ": " +
           (code != 0 ? std::strerror(code) : "write failed");
  };
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return failure();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // A full disk shows only when the buffered bytes reach the file, so judge after closing.
  if (!out) return failure();
  return {};
}

}  // namespace market
