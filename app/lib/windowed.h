#pragma once

#include "app/lib/options.h"

namespace market {

// Runs the game in a window until the player closes it; returns the exit status. Builds without
// a window provide a stand-in that says so and runs the headless game instead.
int RunWindowed(const Options& options);

}  // namespace market
