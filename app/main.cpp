/*
 * Parses the command line and hands over to the headless or windowed game, whose result becomes
 * the exit status; bad options exit with 2 before either starts.
 */
#include <iostream>

#include "app/lib/headless_runtime.h"
#include "app/lib/options.h"
#include "app/lib/windowed.h"

int main(int argc, char** argv) {
  const market::ParsedOptions parsed = market::ParseOptions(argc, argv);
  if (!parsed.ok()) {
    std::cerr << "market: " << parsed.error << '\n';
    return 2;
  }
  if (parsed.options.help) {
    std::cout << market::Usage();
    return 0;
  }
  if (parsed.options.headless) return market::RunHeadless(parsed.options, std::cout, std::cerr);
  return market::RunWindowed(parsed.options);
}
