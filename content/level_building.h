#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/callback.h"
#include "platform/collider.h"
#include "platform/game_object.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "stations/sprite_radial_fill.h"

// Small helpers the level's builders share: objects, meshes, volumes, labels, pads.
namespace market::level {

// A new object under `parent` (or at the root) at a local position.
platform::GameObject& Create(platform::Scene& scene, std::string name,
                             platform::GameObject* parent = nullptr,
                             platform::Vec3 localPosition = platform::Vec3(0.0f));

std::shared_ptr<platform::Mesh> Share(platform::Mesh mesh);

// Where a part goes when it is appended to a mesh.
platform::Mat4 At(platform::Vec3 position);

// Draws `mesh` on the object, with `material` or, without one, the renderer's own.
void Show(platform::GameObject& object, platform::Mesh mesh,
          std::shared_ptr<platform::Material> material = nullptr);
// Draws `mesh` lit, in a material of its own named after the object and tinted `tint`.
void ShowLit(platform::GameObject& object, std::shared_ptr<platform::Mesh> mesh,
             platform::Color tint = platform::Color(1.0f));
void ShowLit(platform::GameObject& object, platform::Mesh mesh,
             platform::Color tint = platform::Color(1.0f));

// A box collider in the object's own space.
platform::BoxCollider& Volume(platform::GameObject& object, platform::Vec3 center,
                              platform::Vec3 size, bool trigger);

// An overlay rect anchored at one point of its parent.
platform::RectTransform& Rect(platform::GameObject& object, platform::Vec2 anchor,
                              platform::Vec2 position, platform::Vec2 size);

// An overlay widget: a rect anchored at one point of its parent.
platform::GameObject& Widget(platform::Scene& scene, const char* name, platform::GameObject& parent,
                             platform::Vec2 anchor, platform::Vec2 at, platform::Vec2 size);

// Pictures that only show something let a press through to the touch area under them.
enum class Press { Caught, PassedThrough };
platform::Image& Picture(platform::GameObject& object,
                         std::shared_ptr<const platform::Sprite> sprite,
                         Press press = Press::Caught);

// Stretches an overlay object's rect over the whole of its parent.
platform::RectTransform& FillParent(platform::GameObject& object);

// A host that fills `parent` and keeps a child `size` units large whole inside it, at least
// `margin` from its edges, shrinking the child where the parent is smaller.
platform::GameObject& FitHost(platform::Scene& scene, const char* name,
                              platform::GameObject& parent, platform::Vec2 size, float margin);

// The smallest side of anything on the overlay a thumb taps, in overlay units: 44 px, what a
// thumb hits reliably, on a phone 360 px wide, where the overlay is shown at a third.
inline constexpr float kSmallestTouch = 132.0f;

// Overlay text in a rect anchored at one point of its parent.
platform::Text& OverlayLabel(platform::Scene& scene, const char* name, platform::GameObject& parent,
                             platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size,
                             float fontSize);

// Labels and pictures in the world are read from their -z side: the object turns that side to
// the camera, turned as the camera is, so it stands level on the screen wherever it is (one
// facing the camera's place leans near the sides of a wide screen).
void FaceCamera(platform::GameObject& object);
// The font material of labels in the world: a bold dark rim keeps them readable on any floor,
// wall or pad behind them, white on the pale floor and red on a green pad alike.
inline constexpr const char* kWorldLabelMaterial = "FredokaOne Outline";
// A world label, `fontSize` world units tall, that turns to the camera.
platform::Text& WorldLabel(platform::Scene& scene, const char* name, platform::GameObject& parent,
                           platform::Vec3 at, float fontSize);

// What a floor pad looks like: the ring it fills and, if it has one, the bar that sinks while it
// is stood on.
struct PadLook {
  SpriteRadialFill& ring;
  platform::Ref<platform::GameObject> bar{};
};

// Something a template makes the first time it is used rather than with the level: every copy
// it makes (and every copy of the template) shares the one made, and parts the first frame never
// shows cost the start nothing.
template <class Make>
class OnFirstUse {
 public:
  explicit OnFirstUse(Make make) : state_(std::make_shared<State>(std::move(make))) {}
  const auto& Get() const {
    if (!state_->made) state_->made.emplace(state_->make());
    return *state_->made;
  }

 private:
  struct State {
    explicit State(Make m) : make(std::move(m)) {}
    Make make;
    std::optional<std::invoke_result_t<Make&>> made;
  };
  std::shared_ptr<State> state_;
};

// A floor pad the player stands in: a trigger `width` across and one unit high, the look that
// `dress` gives it, then the pad itself.
template <class Pad>
Pad& FloorPad(platform::Scene& scene, const std::string& name, platform::GameObject* parent,
              platform::Vec3 at, float width,
              const platform::Callback<PadLook(platform::GameObject&)>& dress) {
  platform::GameObject& object = Create(scene, name, parent, at);
  Volume(object, {0.0f, 0.5f, 0.0f}, {width, 1.0f, width}, true);
  const PadLook look = dress(object);
  auto& pad = object.AddComponent<Pad>();
  pad.bar = look.bar;
  pad.fillSprite = look.ring;
  return pad;
}

}  // namespace market::level
