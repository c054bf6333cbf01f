#pragma once

#include "core/game_data.h"
#include "core/game_manager.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace market {

// The market's stands: the cash register with its pickup stack and collecting area, the food
// stands with their buy and upgrade places and queues, the cashier and pickup templates, and the
// upgrade panel on the overlay. Call inside the level's construction, before the start-up.
void BuildStations(platform::Scene& scene, GameManager& manager, GameManager::Layout& layout,
                   platform::GameObject& canvas, GameData& data);

}  // namespace market
