#include "app/lib/game_session.h"

#include <chrono>

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"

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
    : firstLogLine_(platform::Log::Lines().size()),
      engine_(std::make_unique<platform::Engine>()),
      seed_(options.seed.value_or(SeedFromClock())) {
  platform::Engine& engine = *engine_;
  platform::Random::Seed(seed_);
  platform::Log::Info("Seed " + std::to_string(seed_));
  engine.Install(std::make_unique<platform::Prefs>(engine));
  engine.Install(std::make_unique<platform::Analytics>(engine));
  engine.time().SetTimeScale(options.timeScale);
  BuildMarketLevel(engine);
}

GameSession::~GameSession() = default;

platform::Status GameSession::Finish() {
  platform::Status status = engine_->Get<platform::Prefs>().Flush();
  if (!status) platform::Log::Error("Can't save preferences: " + status.error());
  return status;
}

nlohmann::json GameSession::PrefsJson() {
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : engine_->Get<platform::Prefs>().values())
    prefs[key] = value;
  return prefs;
}

std::span<const std::string> GameSession::LogLines() const {
  const auto& lines = platform::Log::Lines();
  const std::size_t first = std::min(firstLogLine_, lines.size());
  return {lines.data() + first, lines.size() - first};
}

}  // namespace market
