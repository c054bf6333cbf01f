#pragma once

#include <memory>

#include "core/sound_holder.h"

namespace market::sounds {

// The market's sound packs, synthesized: "Background Music" (a looping tune), "Money" (coin
// blips) and "Buy" (a rising chime).
std::shared_ptr<SoundHolder> MarketSounds();

}  // namespace market::sounds
