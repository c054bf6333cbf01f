#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace market {

// Keeps a world-space picture or label turned toward the camera.
class Billboard : public platform::Component {
 public:
  // Per-axis factors on the direction to the camera; (1, 0, 1) keeps the object upright.
  glm::ivec3 space{1, 1, 1};
  // Degrees the picture turns about the line of sight, counterclockwise as the camera sees it.
  float roll = 0.0f;
  // Turned as the camera is turned, rather than toward where it stands: level on the screen
  // wherever the object is, where facing the camera's place leans it near the screen's sides.
  bool alongView = false;

  void Start() override;
  void LateUpdate() override;

 private:
  void Face();
  platform::Ref<platform::GameObject> camera_;
  // What the last turn was worked out from, and the local rotation it left. The camera mostly
  // keeps its angle, and a turn from the same inputs onto the same rotation would change nothing,
  // so it is skipped.
  struct Turned {
    platform::Vec3 look;
    float roll;
    bool parented;
    platform::Quat parentRotation;
    platform::Quat local;
    // Equal to the bit, field by field.
    bool Same(const Turned& other) const;
  };
  std::optional<Turned> turned_;
};

}  // namespace market
