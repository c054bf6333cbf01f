// content/ The market level as designers lay it out: the builders that put the scene together, the
// designer tables, the procedural art and sounds.
// May include: platform/ and every game folder. Never bot/, app/, a back end, the renderer or a
// system library.

#pragma once

#include "platform/engine.h"

namespace market {

// Builds the first market level into the engine's scene: ground, the market building with its
// wings, walls and blocking volumes, the player, the camera rig, the overlay (money counter and
// stick) and the designer data, then wakes the start-up, which brings the game up.
void BuildMarketLevel(platform::Engine& engine);

}  // namespace market
