#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/lib/headless_runtime.h"
#include "bench/quiet_game.h"

namespace market::bench {

// A market as a long game leaves it: every stand bought, the lot and the till upgraded, the
// tutorial done. Cars and buyers keep coming, and a scripted finger walks the player between
// the stands for the whole run.

// The finger's walk as an `--input` file: it pushes the stick a different way every 7 s for an
// hour of game time.
std::string FullMarketWalk(int screenWidth, int screenHeight);

// Stores the finished game in `dataDir` (created when missing) as the game would have stored it,
// so `market --headless --data-dir` starts in the full market. Empty on success, else why not.
std::string StoreFinishedGame(const std::filesystem::path& dataDir);

// The full market running in a fresh temporary data folder, removed at the end.
class FullMarket {
 public:
  explicit FullMarket(int screenWidth = 1080, int screenHeight = 1920);

  HeadlessRuntime& runtime() { return *runtime_; }

 private:
  // Declared first, so the folder outlives the game running in it.
  QuietGame game_;
  std::unique_ptr<HeadlessRuntime> runtime_;
};

}  // namespace market::bench
