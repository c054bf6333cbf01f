// The browser entry point: the page's canvas, touch input, the data folder in IndexedDB and a
// frame loop driven by the browser's animation frames.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/game_session.h"
#include "app/lib/input_recorder.h"
#include "app/lib/overlay_report.h"
#include "app/lib/tutorial_report.h"
#include "app/lib/world_report.h"
#include "backend/web/persistent_folder.h"
#include "backend/web/web_audio_device.h"
#include "backend/web/web_canvas.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/game_object.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/texture.h"
#include "player/stick_controller.h"
#include "render/renderer.h"
#include "render/resolution_scale.h"
#include "render/scene_renderer.h"

namespace market {
namespace {

constexpr const char* kDataFolder = "/data";
constexpr double kPersistEverySeconds = 5.0;
constexpr double kNormalFrame = 1.0 / 60.0;

struct WebGame {
  platform::WebCanvas canvas;
  std::unique_ptr<render::Renderer> gpu = std::make_unique<render::Renderer>();
  std::unique_ptr<GameSession> session;
  // Every session is recorded, so a page's play can be replayed headless (market.recording()).
  std::unique_ptr<InputRecorder> recorder;
  std::unique_ptr<render::SceneRenderer> scene;
  // Phones whose GPU cannot fill every pixel each frame draw the scene at a lower resolution.
  render::ResolutionScale resolution;
  double lastFrameMs = 0.0;
  double lastPersist = 0.0;
  // The first frame after start or after the tab was hidden counts as one normal frame, not as
  // the whole time away.
  bool resumed = true;
  // Milliseconds of work (simulation and drawing) of the last frames, for the state query.
  std::array<double, 300> workMs{};
  std::int64_t workCount = 0;
  // Pictures are painted when first drawn; those the first frame did not need are painted ahead
  // in the frames after it, a slice a frame, so none is painted all at once when it first shows.
  bool paintingAhead = true;
  // Set by the first frame: the sound device opens at the start of the third. The second runs
  // in the browser's frame that first puts the game on screen, which opening the device (tens of
  // milliseconds where the browser starts its audio output) would hold back.
  bool soundWaiting = false;
  // The browser has taken the GPU context away; the game goes on without drawing.
  bool gpuLost = false;
  int gpuRestores = 0;
};

WebGame* game = nullptr;

// Named moments of the start, for the browser's performance timeline (the browser test reports
// them).
void Mark(const char* name) {
  EM_ASM({ performance.mark(UTF8ToString($0)); }, name);
}

// Sound starts with the third frame, so the browser shows the first picture before the music is
// made: the music already playing moves onto the device where it has got to.
void StartSound() {
  game->soundWaiting = false;
  if (auto sound = platform::WebAudioDevice::Open())
    game->session->engine().Get<platform::Audio>().SetDevice(std::move(sound));
}

void Frame() {
  const double now = emscripten_get_now();
  if (game->soundWaiting && game->session->engine().time().frameCount() >= 2) StartSound();
  double dt = game->resumed ? kNormalFrame : (now - game->lastFrameMs) / 1000.0;
  if (!game->resumed) game->resolution.Update(dt);
  game->resumed = false;
  game->lastFrameMs = now;
  game->canvas.FitToPage();
  platform::Screen::SetSize(game->canvas.width(), game->canvas.height());
  platform::Screen::SetSafeInsets(game->canvas.SafeInsets());
  game->recorder->BeginFrame(dt);
  game->session->engine().Step(dt);
  if (game->paintingAhead && game->session->engine().time().frameCount() > 1)
    game->paintingAhead = platform::Texture::PaintAhead();
  game->workMs[game->workCount++ % game->workMs.size()] = emscripten_get_now() - now;
  const double seconds = game->session->engine().time().unscaledTime();
  if (seconds - game->lastPersist > kPersistEverySeconds) {
    game->lastPersist = seconds;
    platform::PersistentFolder::Persist();
  }
}

// The frames ride the browser's animation frames through the page's frame-loop call; the
// runtime's main loop would bring its whole browser library into the script.
bool framesRunning = false;
bool hidden = false;

EM_BOOL AnimationFrame(double, void*) {
  framesRunning = !hidden;
  if (framesRunning) Frame();
  return framesRunning;
}

void RunFrames() {
  if (framesRunning) return;
  framesRunning = true;
  emscripten_request_animation_frame_loop(AnimationFrame, nullptr);
}

// The loop stops while the tab is hidden, and so does the sound: the browser's audio would
// otherwise play on by itself.
void OnVisibility(bool visible) {
  game->session->engine().Get<platform::Audio>().SetPaused(!visible);
  hidden = !visible;
  if (visible) {
    game->resumed = true;
    RunFrames();
  } else {
    // A hidden page may be closed without another word: this is the page's quit.
    (void)game->session->Finish();
    platform::PersistentFolder::Persist();
  }
}

// The page's answer to a failure it cannot go past: the reason in its words, with a retry.
void Fail(const char* text) {
  EM_ASM(
      {
        if (Module['onFailure']) Module['onFailure'](UTF8ToString($0));
      },
      text);
}

void FailWithoutWebGl() {
  Fail(
      "This browser could not start WebGL 2, which the game draws with. Turning on hardware "
      "acceleration in the browser's settings, or another browser, will let it play.");
}

// The context came back empty: the renderer is built anew, and uploads every mesh and texture
// again from the copies in memory as it draws them.
void OnContext(bool restored) {
  game->gpuLost = !restored;
  if (!restored) {
    platform::Log::Info("Browser: the GPU context was lost; drawing stops until it is back");
    return;
  }
  game->scene.reset();
  game->gpu.reset();
  game->gpu = std::make_unique<render::Renderer>();
  if (!game->gpu->Init()) {
    game->gpuLost = true;
    Fail("The graphics could not be started again. Reloading the page will bring the game back.");
    return;
  }
  game->scene = std::make_unique<render::SceneRenderer>(*game->gpu);
  ++game->gpuRestores;
  platform::Log::Info("Browser: the GPU context is back; drawing again");
}

// Phones that can buzz do; elsewhere the call does nothing.
void Buzz(int milliseconds) {
  EM_ASM(
      {
        if (navigator.vibrate) navigator.vibrate($0);
      },
      milliseconds);
}

void Start() {
  Options options;
  options.dataDir = kDataFolder;
  options.screenWidth = game->canvas.width();
  options.screenHeight = game->canvas.height();
  game->session = std::make_unique<GameSession>(options);
  game->recorder =
      std::make_unique<InputRecorder>(game->session->engine(), game->session->seed(), std::nullopt);
  Mark("market:level built");
  platform::Engine& engine = game->session->engine();
  game->scene = std::make_unique<render::SceneRenderer>(*game->gpu);
  // The GPU is still building the shaders: the first frame's pictures are painted meanwhile.
  game->scene->PaintShown(engine, game->canvas.width(), game->canvas.height());
  Mark("market:pictures");
  // Without the shaders the game does not start, and the state query says so.
  if (!game->gpu->Finish()) {
    game->scene.reset();
    game->recorder.reset();
    game->session.reset();
    FailWithoutWebGl();
    return;
  }
  Mark("market:shaders");
  engine.OnPhase(platform::FramePhase::Render, [] {
    if (game->gpuLost || !game->scene) return;
    game->scene->Draw(game->session->engine(), *game->gpu, game->canvas.width(),
                      game->canvas.height(), game->resolution.scale());
  });
  Frame();  // the first picture now, not one animation frame later
  Mark("market:first frame");
  // The next frame's step counts from here: the start's first frame is not game time (nor a
  // missed frame budget for the resolution to answer).
  game->lastFrameMs = emscripten_get_now();
  EM_ASM({
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  });
  game->canvas.SendPointerTo(engine.Get<platform::Input>());
  game->canvas.SendKeysTo(engine.Get<platform::Input>());
  engine.Get<platform::Haptics>().SetMotor(Buzz);
  game->canvas.SetVisibilityListener(OnVisibility);
  RunFrames();
  game->soundWaiting = true;
}

// The data folder loads from IndexedDB while the GPU starts; the game begins once both are done.
bool folderReady = false;
bool gpuReady = false;

void StartWhenReady() {
  if (folderReady && gpuReady) Start();
}

}  // namespace
}  // namespace market

// What the page (and its browser test) may ask: the frame, the clocks, the screen and where the
// player stands. The string stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* market_state() {
  using market::game;
  static std::string text;
  nlohmann::json state;
  if (!game || !game->session) {
    state["ready"] = false;
  } else {
    platform::Engine& engine = game->session->engine();
    state["ready"] = true;
    state["frame"] = engine.time().frameCount();
    state["time"] = engine.time().time();
    state["screen"] = {platform::Screen::width(), platform::Screen::height()};
    state["touches"] = platform::Input::Current().touchCount();
    state["gpuLost"] = game->gpuLost;
    state["gpuRestores"] = game->gpuRestores;
    const std::size_t count =
        std::min<std::size_t>(game->workMs.size(), static_cast<std::size_t>(game->workCount));
    std::vector<double> work(game->workMs.begin(), game->workMs.begin() + count);
    std::sort(work.begin(), work.end());
    state["workMedianMs"] = work.empty() ? 0.0 : work[work.size() / 2];
    state["drawCalls"] = game->gpu ? game->gpu->drawCalls() : 0;
    state["triangles"] = game->gpu ? game->gpu->triangles() : 0;
    state["uploadedBytes"] = game->gpu ? game->gpu->uploadedBytes() : 0;
    state["sceneScale"] = game->resolution.scale();
    // What the data folder holds, so a test can see it outlive a reload.
    nlohmann::json files = nlohmann::json::object();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(market::kDataFolder, error))
      if (entry.is_regular_file(error))
        files[entry.path().filename().string()] = entry.file_size(error);
    state["dataFiles"] = files;
    state["overlay"] = market::OverlayReport();
    // Tunes playing now (looping sources), so a test can hear that the music is off.
    int music = 0;
    engine.scene().ForEachObject([&music](platform::GameObject& object) {
      if (auto* source = object.GetComponent<platform::AudioSource>())
        music += source->loop && source->isPlaying() ? 1 : 0;
    });
    state["music"] = music;
    state["tutorial"] = market::TutorialReport(engine.scene());
    state["world"] = market::WorldReport(engine.scene());
    // False while a tutorial camera shot or an open panel holds the stick.
    const auto& stick = market::StickController::Instance;
    state["stickFree"] = stick && !stick->touchLock;
    if (platform::GameObject* player = engine.scene().Find("Player")) {
      platform::Vec3 p = player->transform().position();
      state["player"] = {p.x, p.y, p.z};
    } else {
      state["player"] = nullptr;
    }
  }
  text = state.dump();
  return text.c_str();
}

// The recording so far (see InputRecorder); valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* market_recording() {
  using market::game;
  static std::string text;
  text = game && game->recorder ? game->recorder->Text() : std::string();
  return text.c_str();
}

int main() {
  using namespace market;
  game = new WebGame();  // lives as long as the page
  Mark("market:main");
  platform::PersistentFolder::Mount(kDataFolder, [] {
    Mark("market:data folder");
    folderReady = true;
    StartWhenReady();
  });
  if (!game->canvas.Open()) {
    FailWithoutWebGl();
    return 1;
  }
  game->gpu->Begin();
  game->canvas.SetContextListener(OnContext);
  Mark("market:gpu");
  gpuReady = true;
  StartWhenReady();
  return 0;
}
