#include <chrono>
#include <iostream>
#include <optional>

#include "app/lib/game_session.h"
#include "app/lib/input_recorder.h"
#include "app/lib/input_script.h"
#include "app/lib/text_file.h"
#include "app/lib/windowed.h"
#include "backend/glfw/glfw_window.h"
#include "backend/openal/openal_device.h"
#include "bot/bot_player.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/texture.h"
#include "render/png_writer.h"
#include "render/renderer.h"
#include "render/scene_renderer.h"

namespace market {

namespace {

// Frames of a screenshot run default to this many when --frames is not given.
constexpr std::int64_t kScreenshotFrames = 60;

double SecondsSince(std::chrono::steady_clock::time_point& last) {
  auto now = std::chrono::steady_clock::now();
  double seconds = std::chrono::duration<double>(now - last).count();
  last = now;
  return seconds;
}

}  // namespace

int RunWindowed(const Options& options) {
  // Scripted pointer events work in the window too, so a screenshot can show the game in play.
  InputScript script;
  if (options.input) {
    script = LoadInputScript(*options.input);
    if (!script.ok()) {
      std::cerr << "market: " << script.error << '\n';
      return 2;
    }
  }
  platform::GlfwWindow window;
  if (!window.Open({options.windowWidth, options.windowHeight, "Roadside Market", true})) {
    std::cerr << "market: no window could be opened (is there a display?); try --headless\n";
    return 1;
  }
  render::Renderer gpu;
  if (!gpu.Init()) {
    std::cerr << "market: the graphics driver cannot run the game's shaders\n";
    return 1;
  }
  GameSession session(options);
  platform::Engine& engine = session.engine();
  engine.time().SetDisplayRefreshRate(window.RefreshRate());
  if (auto sound = platform::OpenAlDevice::Open())
    engine.Get<platform::Audio>().SetDevice(std::move(sound));
  // While the bot plays, the mouse only watches: two hands on one finger would fight.
  std::optional<bot::BotPlayer> bot;
  if (options.bot) bot.emplace(engine, session.seed());
  // A screenshot run steps fixed frames; a played session notes each frame's own step.
  const bool screenshot = options.screenshot.has_value();
  std::optional<InputRecorder> recorder;
  if (options.record)
    recorder.emplace(engine, session.seed(),
                     screenshot ? std::optional<double>(options.deltaTime) : std::nullopt);
  if (!bot) window.SendPointerTo(engine.Get<platform::Input>());
  window.SendKeysTo(engine.Get<platform::Input>());
  render::SceneRenderer scene(gpu);
  engine.OnPhase(platform::FramePhase::Render, [&] {
    scene.Draw(engine, gpu, window.framebufferWidth(), window.framebufferHeight());
  });

  // The session's end: the store and the recording are written; either failing fails the run.
  const auto finish = [&](bool ok) {
    ok = session.Finish() && ok;
    if (recorder) {
      if (std::string error = WriteTextFile(*options.record, recorder->Text(), "recording");
          !error.empty()) {
        std::cerr << "market: " << error << '\n';
        ok = false;
      }
    }
    return ok ? 0 : 1;
  };

  // A screenshot run steps fixed frames so the picture is the same on every machine.
  const std::int64_t frames = options.frames.value_or(kScreenshotFrames);
  auto last = std::chrono::steady_clock::now();
  std::size_t nextEvent = 0;
  bool paintingAhead = true;
  for (std::int64_t frame = 0; !window.ShouldClose(); ++frame) {
    window.Poll();
    // A minimised window has no pixels; the game keeps the last real size meanwhile.
    if (window.framebufferWidth() > 0 && window.framebufferHeight() > 0)
      platform::Screen::SetSize(window.framebufferWidth(), window.framebufferHeight());
    const double dt = screenshot ? options.deltaTime : SecondsSince(last);
    while (nextEvent < script.events.size() &&
           script.events[nextEvent].t <= engine.time().unscaledTime() + dt)
      platform::Input::Current().Push(script.events[nextEvent++].event);
    if (recorder && !screenshot) recorder->BeginFrame(dt);
    if (bot) bot->Play();
    engine.Step(dt);
    // Pictures not drawn yet are painted ahead, a slice a frame, so none holds a frame up later.
    if (paintingAhead) paintingAhead = platform::Texture::PaintAhead();
    if (screenshot && frame + 1 >= frames) {
      int w = window.framebufferWidth(), h = window.framebufferHeight();
      bool written = render::WritePng(options.screenshot->string(), w, h, gpu.ReadPixels(w, h));
      if (written) platform::Log::Info("Screenshot written to " + options.screenshot->string());
      return finish(written);
    }
    window.Present();
  }
  // A store that cannot save (a full disk) is a failed run, not a clean one.
  return finish(true);
}

}  // namespace market
