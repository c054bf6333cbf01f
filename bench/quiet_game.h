#pragma once

#include <filesystem>
#include <string>

#include "app/lib/options.h"
#include "platform/log.h"

namespace market::bench {

// What a benchmark of the whole game starts from: a data folder of its own under the temporary
// folder, empty, and a silent log, so neither a last run's files nor log lines skew the figures.
// The folder is removed and the log speaks again at the end.
class QuietGame {
 public:
  explicit QuietGame(const std::string& name)
      : data_(std::filesystem::temp_directory_path() / name) {
    platform::Log::SetEcho(false);
    Empty();
  }
  ~QuietGame() {
    std::filesystem::remove_all(data_);
    platform::Log::SetEcho(true);
  }
  QuietGame(const QuietGame&) = delete;
  QuietGame& operator=(const QuietGame&) = delete;

  const std::filesystem::path& data() const { return data_; }
  // Back to a first start: nothing stored.
  void Empty() const { std::filesystem::remove_all(data_); }

  // A headless run over the folder with a fixed seed, so runs compare.
  Options HeadlessOptions(int screenWidth = 1080, int screenHeight = 1920) const {
    Options options;
    options.headless = true;
    options.dataDir = data_;
    options.seed = 1;
    options.screenWidth = screenWidth;
    options.screenHeight = screenHeight;
    return options;
  }

 private:
  std::filesystem::path data_;
};

}  // namespace market::bench
