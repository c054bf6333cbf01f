#pragma once

#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace market {

// What the tutorial shows, for the page's state query and for tests driving the game from
// outside: the stored stage, every arrow (where it stands and its label) and, while an upgrade
// step darkens the screen, the clear spot as fractions of the screen (null otherwise).
nlohmann::json TutorialReport(const platform::Scene& scene);

}  // namespace market
