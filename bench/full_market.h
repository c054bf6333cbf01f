#pragma once

#include <filesystem>
#include <memory>

#include "app/lib/headless_runtime.h"

namespace market::bench {

// A market as a long game leaves it: every stand bought, the lot and the till upgraded, the
// tutorial done. Cars and buyers keep coming, and a scripted finger walks the player between
// the stands for the whole run. The data folder is a fresh temporary one, removed at the end.
class FullMarket {
 public:
  explicit FullMarket(int screenWidth = 1080, int screenHeight = 1920);
  ~FullMarket();
  FullMarket(const FullMarket&) = delete;
  FullMarket& operator=(const FullMarket&) = delete;

  HeadlessRuntime& runtime() { return *runtime_; }

 private:
  std::filesystem::path data_;
  std::unique_ptr<HeadlessRuntime> runtime_;
};

}  // namespace market::bench
