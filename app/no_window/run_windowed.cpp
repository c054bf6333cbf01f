#include <iostream>

#include "app/lib/headless_runtime.h"
#include "app/lib/windowed.h"

namespace market {

// This build has no window back end: play the headless game instead, which prints a summary.
int RunWindowed(const Options& options) {
  std::cout << "This build has no window; running the headless game instead." << std::endl;
  Options headless = options;
  headless.headless = true;
  headless.screenshot.reset();
  return RunHeadless(headless, std::cout, std::cerr);
}

}  // namespace market
