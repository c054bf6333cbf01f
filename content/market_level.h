#pragma once

#include "platform/engine.h"

namespace market {

// Builds the first market level into the engine's scene: ground, the market building with its
// wings, walls and blocking volumes, the player, the camera rig, the overlay (money counter and
// stick) and the designer data, then wakes the start-up, which brings the game up.
void BuildMarketLevel(platform::Engine& engine);

}  // namespace market
