/*
 * Checks the market's sounds by reading their samples directly, without playing them. Each test
 * makes its own set of sounds and takes the first clip of a pack, then measures either its
 * loudness or the pitch of its opening note.
 */
#include "content/market_sounds.h"

#include <gtest/gtest.h>

#include "platform/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace market {
namespace {

// The clip is returned by reference, so the caller keeps the holder alive while reading it.
const platform::AudioClip& FirstClip(const SoundHolder& holder, const std::string& pack) {
  for (const SoundPack& p : holder.soundPacks)
    if (p.key == pack) return *p.sounds.at(0).clip;
  throw std::runtime_error("no pack " + pack);
}

TEST(MarketSoundsTest, EveryClipIsAudibleAndNeverClips) {
  auto holder = sounds::MarketSounds();
  for (const char* pack : {"Background Music", "Money", "Buy"}) {
    SCOPED_TRACE(pack);
    const platform::AudioClip& clip = FirstClip(*holder, pack);
    float peak = 0.0f;
    for (float s : clip.samples()) {
      // Checked before the maximum is taken, because std::max(peak, NaN) returns peak and would
      // hide the bad sample.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.1f);
  }
}

// The tones are odd-harmonic waves, which cross zero upwards once a period: counting crossings
// over a clip's opening note measures its pitch.
TEST(MarketSoundsTest, OpeningNotesAreInTune) {
  struct Case {
    const char* pack;
    float seconds;  // while only the first note sounds
    float hertz;
  };
  const Case cases[] = {{"Money", 0.055f, 1318.51f}, {"Buy", 0.075f, 523.25f}};
  auto holder = sounds::MarketSounds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack);
    const platform::AudioClip& clip = FirstClip(*holder, c.pack);
    const auto count = static_cast<std::size_t>(c.seconds * clip.sampleRate());
    int crossings = 0;
    for (std::size_t i = 1; i < count; ++i)
      crossings += clip.samples()[i - 1] <= 0.0f && clip.samples()[i] > 0.0f ? 1 : 0;
    // For "Money", 1318.51 Hz over 0.055 s is about 72.5 periods, so 72 or 73 crossings pass.
    EXPECT_NEAR(crossings, c.hertz * c.seconds, 1.0);
  }
}

}  // namespace
}  // namespace market
