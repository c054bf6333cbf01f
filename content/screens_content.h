#pragma once

#include "platform/game_object.h"
#include "platform/scene.h"
#include "screens/level_manager.h"

namespace market {

// The level flow around the market: the level manager with its level list, the screens (launch
// title, playing, won, failed) on their own overlay, a virtual camera per screen and the level
// transition over the camera. `view` is the main camera's object, under its rig. Call inside the
// level's construction.
void BuildScreens(platform::Scene& scene, Level market, platform::GameObject& view);

}  // namespace market
