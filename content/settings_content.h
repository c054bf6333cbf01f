#pragma once

#include "platform/game_object.h"
#include "platform/scene.h"

namespace market {

// The gear in the top-right corner of the safe area and the settings it opens, drawn over the
// whole overlay: build it after everything else on `canvas`.
void BuildSettings(platform::Scene& scene, platform::GameObject& canvas,
                   platform::GameObject& safeArea);

}  // namespace market
