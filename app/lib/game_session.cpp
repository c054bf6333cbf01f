#include "app/lib/game_session.h"

#include <chrono>

#include "platform/log.h"

#if __has_include("content/market_level.h")
#include "content/market_level.h"
#else
namespace market {
// Stands in until the market level exists, so the runtime can already run an (empty) scene.
inline void BuildMarketLevel(platform::Engine&) {}
}  // namespace market
#endif

namespace market {
namespace {

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

GameSession::GameSession(const Options& options)
    : engine_(std::make_unique<platform::Engine>()), firstLogLine_(platform::Log::Lines().size()) {
  seed_ = options.seed.value_or(SeedFromClock());
  platform::Log::Info("Seed " + std::to_string(seed_));
  engine_->time().SetTimeScale(options.timeScale);
  BuildMarketLevel(*engine_);
}

GameSession::~GameSession() = default;

nlohmann::json GameSession::PrefsJson() const {
  return nlohmann::json::object();
}

std::span<const std::string> GameSession::LogLines() const {
  const auto& lines = platform::Log::Lines();
  const std::size_t first = std::min(firstLogLine_, lines.size());
  return {lines.data() + first, lines.size() - first};
}

}  // namespace market
