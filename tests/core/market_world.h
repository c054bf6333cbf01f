#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/scriptable_initializer.h"
#include "core/sound_holder.h"
#include "core/ui_money.h"
#include "platform/animator.h"
#include "platform/audio_clip.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/rigidbody.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "player/camera_controller.h"
#include "player/player_controller.h"
#include "player/stick_controller.h"

namespace market::testing {

// A small market with everything the start-up brings up: the data holders, the camera rig, the
// player on its stick, the money counter and the game manager, built as a level builder would
// (fields first, then the start-up wakes last). Tests adjust the designer values through the
// hook before the start-up runs.
class MarketWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  struct Parts {
    GameData& data;
    SoundHolder& sounds;
    GameManager& manager;
    CameraController& camera;
    StickController& stick;
    PlayerController& player;
    ScriptableInitializer& initializer;
  };

  template <class Tune>
  explicit MarketWorld(Tune&& tune) {
    platform::Screen::SetSize(1080, 1920);
    data->playerSpeed = 4.0f;
    data->playerRotationSpeed = 10.0f;
    data->camOffset = {0.0f, 10.0f, -8.0f};
    platform::Scene& scene = engine.scene();
    platform::Scene::Construction build(scene);

    auto& rig = scene.Create("Camera Rig");
    camera = &rig.AddComponent<CameraController>();
    scene.Create("Main Camera", &rig.transform()).AddComponent<platform::Camera>();

    auto& canvas = scene.Create("Canvas");
    canvas.AddComponent<platform::Canvas>();
    auto& label = scene.Create("Money Label", &canvas.transform());
    money = &scene.Create("Money Counter").AddComponent<UIMoney>();
    money->txt = &label.AddComponent<platform::Text>();

    auto& stickBase = scene.Create("Stick", &canvas.transform());
    auto& knob = scene.Create("Knob", &stickBase.transform());
    hint = &scene.Create("Stick Hint", &canvas.transform());
    stick = &scene.Create("Stick Controller").AddComponent<StickController>();
    stick->stickObj = stickBase;
    stick->stick = knob;
    stick->tutorial = *hint;
    stick->stickBorder = 100.0f;

    auto& body = scene.Create("Player");
    player = &body.AddComponent<PlayerController>();
    animator = &body.AddComponent<platform::Animator>();
    rigidbody = &body.AddComponent<platform::Rigidbody>();
    body.AddComponent<platform::BoxCollider>();

    manager = &scene.Create("Game Manager").AddComponent<GameManager>();
    manager->mapCenter = {0.0f, 0.0f};
    manager->mapRadius = 10.0f;

    initializer = &scene.Create("Start-up").AddComponent<ScriptableInitializer>();
    initializer->dataHolders = {data, sounds};
    initializer->singletons = {
        platform::Ref<platform::Component>(manager), platform::Ref<platform::Component>(money),
        platform::Ref<platform::Component>(camera), platform::Ref<platform::Component>(player),
        platform::Ref<platform::Component>(stick)};
    tune(Parts{*data, *sounds, *manager, *camera, *stick, *player, *initializer});
  }
  MarketWorld() : MarketWorld([](const Parts&) {}) {}

  void Frame(float dt = kFrame) { engine.Step(dt); }
  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i)
      Frame(dt);
  }
  // Runs frames until `seconds` of real time have passed.
  void Run(float seconds, float dt = kFrame) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }
  platform::Input& input() { return platform::Input::Current(); }

  // A silent clip of the given length, for sound packs under test.
  static std::shared_ptr<const platform::AudioClip> Clip(float seconds) {
    return std::make_shared<const platform::AudioClip>(
        "clip", std::vector<float>(static_cast<std::size_t>(seconds * 1000.0f), 0.0f), 1000);
  }
  // One-shot audio players still in the scene (destroyed ones linger until the frame ends).
  int AudioPlayers(bool countDestroyed = false) {
    int n = 0;
    engine.scene().ForEachObject([&](platform::GameObject& g) {
      n += g.name == "AudioPlayer" && (countDestroyed || !g.IsDestroyed());
    });
    return n;
  }

  platform::Engine engine;
  std::shared_ptr<GameData> data = std::make_shared<GameData>();
  std::shared_ptr<SoundHolder> sounds = std::make_shared<SoundHolder>();
  CameraController* camera = nullptr;
  UIMoney* money = nullptr;
  StickController* stick = nullptr;
  PlayerController* player = nullptr;
  platform::Animator* animator = nullptr;
  platform::Rigidbody* rigidbody = nullptr;
  GameManager* manager = nullptr;
  ScriptableInitializer* initializer = nullptr;
  platform::GameObject* hint = nullptr;
};

}  // namespace market::testing
