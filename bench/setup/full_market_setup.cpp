// Lays out a full market for the command line: the finished game in a data folder and the
// finger's walk as an input file, so a long run can be started and timed with `market` itself:
//   market_full_market_setup DIR walk.jsonl
//   market --headless --data-dir DIR --input walk.jsonl --seed 1 --seconds 600
#include <fstream>
#include <iostream>

#include "bench/full_market.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: market_full_market_setup DATA_DIR WALK_FILE\n";
    return 2;
  }
  if (const std::string error = market::bench::StoreFinishedGame(argv[1]); !error.empty()) {
    std::cerr << "market_full_market_setup: " << error << '\n';
    return 1;
  }
  std::ofstream walk(argv[2]);
  walk << market::bench::FullMarketWalk(1080, 1920);
  walk.close();
  if (!walk) {
    std::cerr << "market_full_market_setup: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
