#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rigidbody.h"

namespace platform::testing {

// Writes "<own object>.enter:<other object>" or ".exit:" for every trigger event it hears.
class TriggerJournal : public Component {
 public:
  explicit TriggerJournal(std::vector<std::string>& lines) : lines_(lines) {}
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider& other) {
    lines_.push_back(gameObject().name + "." + what + ":" + other.gameObject().name);
  }
  std::vector<std::string>& lines_;
};

// A world of one engine with helpers for bodies, triggers and walls.
class PhysicsWorld : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();
  std::vector<std::string> journal;

  void Frame() { engine.Step(1.0 / 60.0); }

  // A walking body: a sphere on an object with a Rigidbody.
  GameObject& Body(const std::string& name, Vec3 position, float radius = 0.5f) {
    GameObject& go = scene.Create(name);
    go.transform().SetPosition(position);
    go.AddComponent<Rigidbody>();
    go.AddComponent<SphereCollider>().radius = radius;
    go.AddComponent<TriggerJournal>(journal);
    return go;
  }

  GameObject& Box(const std::string& name, Vec3 position, Vec3 size, bool trigger) {
    GameObject& go = scene.Create(name);
    go.transform().SetPosition(position);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    go.AddComponent<TriggerJournal>(journal);
    return go;
  }

  std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
};

}  // namespace platform::testing
