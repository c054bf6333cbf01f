#pragma once

#include "core/game_data.h"
#include "core/game_manager.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace market {

class Parking;
class StickController;

// The first-play tutorial of the market level: its arrow, money rows, the darkening and the
// pointing hand of the upgrade steps, the boost area it reveals, and the hand that mirrors the
// finger while the stick's hint is up. Call inside the level's construction, after the stands,
// the parking lot and the overlay are built and before the start-up; `door` is the gap in the
// market's front wall that the money rows lead through.
void BuildTutorial(platform::Scene& scene, const GameManager& manager,
                   const GameManager::Layout& layout, Parking& parking, const GameData& data,
                   StickController& stick, platform::Vec3 door);

}  // namespace market
