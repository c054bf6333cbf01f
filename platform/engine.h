// platform/ The engine layer the game is written against: the engine and its frame, scene and
// components, time, input, the store, sound, physics, navigation, tweens and the overlay UI.
// May include: the standard library, glm and nlohmann/json. Nothing of the game, and no system
// library (GL, GLFW, OpenAL, SQLite, emscripten): the back ends bring those in.

#pragma once

#include <array>
#include <cassert>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/callback.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace platform {

// The points in a frame at which engine systems run, in frame order. Between them the scene runs
// Start (after Input), Update (after Triggers) and LateUpdate (after Tweens).
enum class FramePhase { Input, Triggers, Routines, Tweens, AfterLateUpdate, Commit, Render, Count };

// Base of the engine systems (tweens, routines, physics, store...). A system registers the phases
// it needs in its constructor.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
};

// One running game world: the scene, the clocks and the systems, stepped frame by frame. The most
// recently created engine is the current one, which game code reaches through Engine::Current().
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Inline: game code reaches its systems through here many times a frame.
  static Engine& Current() {
    assert(current_ && "no engine is running");
    return *current_;
  }
  static bool HasCurrent() { return current_ != nullptr; }

  Scene& scene() { return *scene_; }
  Time& time() { return time_; }

  // The system of type T, created on first use (T is constructible from Engine&).
  template <class T>
  T& Get() {
    const std::size_t slot = SlotOf<T>();
    if (slot < bySlot_.size() && bySlot_[slot]) [[likely]]
      return static_cast<T&>(*bySlot_[slot]);
    return Create<T>();
  }
  // Puts a specific implementation in place, for instance a store with a chosen back end.
  template <class T>
  T& Install(std::unique_ptr<T> system) {
    T& ref = *system;
    const std::size_t slot = SlotOf<T>();
    if (bySlot_.size() <= slot) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = &ref;
    systems_[typeid(T)] = std::move(system);
    return ref;
  }

  void OnPhase(FramePhase phase, Callback<void()> hook);

  // Runs one frame that took `realSeconds` of real time.
  void Step(double realSeconds);

 private:
  void RunPhase(FramePhase phase);
  // Out of line, so the lookup above stays a few instructions wherever it is inlined.
  template <class T>
  [[gnu::noinline]] T& Create() {
    return Install(std::make_unique<T>(*this));
  }
  // Game code asks for systems many times a frame: each system class gets a small number of its
  // own on first use, which indexes bySlot_ instead of hashing the class's name.
  static std::size_t NextSlot();
  template <class T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }

  static inline Engine* current_ = nullptr;
  Engine* previous_;
  Time time_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> bySlot_;  // the same systems, by SlotOf their class
  // Each hook on the heap: a hook may register more hooks, and growing the list never moves the
  // one that is running (a deque does that too, but every frame indexes these lists).
  std::array<std::vector<std::unique_ptr<Callback<void()>>>,
             static_cast<std::size_t>(FramePhase::Count)>
      hooks_;
  std::unique_ptr<Scene> scene_;  // declared last: objects go before the systems they use
};

}  // namespace platform
