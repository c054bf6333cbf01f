#include "app/lib/input_recorder.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/input.h"
#include "platform/screen.h"

namespace market {
namespace {

using nlohmann::json;

const char* TypeName(platform::PointerEventType type) {
  switch (type) {
    case platform::PointerEventType::Down:
      return "down";
    case platform::PointerEventType::Move:
      return "move";
    case platform::PointerEventType::Up:
      return "up";
  }
  return "move";
}

}  // namespace

InputRecorder::InputRecorder(platform::Engine& engine, std::uint64_t seed,
                             std::optional<double> fixedStep)
    : engine_(engine),
      seed_(seed),
      fixedStep_(fixedStep),
      timeScale_(engine.time().timeScale()),
      startWidth_(platform::Screen::width()),
      startHeight_(platform::Screen::height()),
      lines_(std::make_shared<Lines>()) {
  lines_->width = startWidth_;
  lines_->height = startHeight_;
  std::shared_ptr<Lines> lines = lines_;
  platform::Time& time = engine.time();
  // Frames and screen changes are noted as the frame begins, before its events arrive.
  engine.OnPhase(platform::FramePhase::Input, [lines, &time] {
    ++lines->frames;
    if (platform::Screen::width() == lines->width && platform::Screen::height() == lines->height)
      return;
    lines->width = platform::Screen::width();
    lines->height = platform::Screen::height();
    lines->lines.push_back(json{{"t", time.unscaledTime()},
                                {"type", "screen"},
                                {"w", lines->width},
                                {"h", lines->height}}
                               .dump());
  });
  // Events as the input applied them, with the finger count it settled on, so a replay needs no
  // guessing.
  engine.Get<platform::Input>().AddPointerListener(
      [lines, &time](const platform::PointerEvent& event) {
        lines->lines.push_back(json{{"t", time.unscaledTime()},
                                    {"type", TypeName(event.type)},
                                    {"x", event.position.x},
                                    {"y", event.position.y},
                                    {"touches", event.touches}}
                                   .dump());
      });
}

void InputRecorder::BeginFrame(double seconds) {
  const double reached =
      engine_.time().unscaledTime() +
      std::clamp(seconds, 0.0, static_cast<double>(platform::Time::kMaximumDeltaTime));
  lines_->lines.push_back(json{{"t", reached}, {"type", "frame"}, {"dt", seconds}}.dump());
}

std::string InputRecorder::Text() const {
  json settings{{"seed", seed_},
                {"screen", json::array({startWidth_, startHeight_})},
                {"timeScale", timeScale_},
                {"frames", lines_->frames}};
  if (fixedStep_) settings["dt"] = *fixedStep_;
  std::string text = settings.dump() + "\n";
  for (const std::string& line : lines_->lines)
    text += line + "\n";
  return text;
}

}  // namespace market
