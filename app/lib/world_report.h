#pragma once

#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace market {

// How the world looks on this screen, for the page's state query and for tests: the share of
// the screen's height the player's figure covers (every vertex of its model projected through
// the main camera, as a screenshot shows it; 0 without a camera or a player) and how many
// buyers are about.
nlohmann::json WorldReport(const platform::Scene& scene);

// The first number of the report on its own.
float PlayerShareOfScreenHeight(const platform::Scene& scene);

}  // namespace market
