#include "tutorial/jump_arrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ui_money.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/keep_on_screen.h"
#include "player/player_controller.h"

namespace market {
namespace {

// Room kept between a label and the money counter or the arrow's picture, in pixels.
constexpr float kGap = 4.0f;

// The highest a label spanning left..right may reach on a screen `height` tall: the top edge, or a
// little under the money counter where the counter would hide it.
float Ceiling(float left, float right, float height) {
  if (!UIMoney::Instance) return height;
  const auto corners =
      platform::RectTransform::Of(UIMoney::Instance->gameObject()).GetWorldCorners();
  if (right < corners[0].x || left > corners[2].x) return height;
  return std::min(height, corners[0].y - kGap);
}

// Without a player in front, a spot this close to the camera, or behind it, gets an edge marker
// as big as one this far away.
constexpr float kMinEdgeDepth = 1.0f;
// The share of its depth at which the label and the picture are drawn, scaled to match: they look
// the same, but sort over the bubbles and the walls between them and the camera.
constexpr float kNearness = 0.5f;

// Where an edge marker's picture may stand, in screen pixels.
struct EdgeBox {
  platform::Vec2 min;
  platform::Vec2 max;
};

// How far from `from` (inside the box) along the unit `way` the box ends.
float ReachInBox(platform::Vec2 from, platform::Vec2 way, const EdgeBox& box) {
  float reach = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 2; ++axis) {
    if (way[axis] > 0.0f) reach = std::min(reach, (box.max[axis] - from[axis]) / way[axis]);
    if (way[axis] < 0.0f) reach = std::min(reach, (box.min[axis] - from[axis]) / way[axis]);
  }
  return reach;
}

// The world is drawn to the screen's height and the overlay to its short side, so on a screen on
// its side the world's labels shrink against the overlay's text: the label is drawn larger by as
// much, so it reads beside the overlay as it does on an upright phone.
float LegibleScale() {
  return std::max(1.0f, platform::Canvas::ScaleFactor() * platform::Canvas::kReferenceResolution.y /
                            static_cast<float>(platform::Screen::height()));
}

}  // namespace

void JumpArrow::SetText(const std::string& text) {
  if (txt) txt->SetText(text);
}

void JumpArrow::Start() {
  thisTransform = gameObject();
  if (PlayerController::Instance) playerTransform = PlayerController::Instance->gameObject();
  if (txt) {
    labelRest_ = txt->transform().localPosition();
    labelScale_ = txt->transform().localScale();
  }
  if (arrow) {
    pictureRest_ = arrow->transform().localPosition();
    pictureScale_ = arrow->transform().localScale();
    pictureFacing_ = arrow->gameObject().GetComponent<Billboard>();
  }
}

void JumpArrow::LateUpdate() {
  ReturnOverSpot();
  const platform::Camera* camera = platform::Camera::main();
  const float width = static_cast<float>(platform::Screen::width());
  const float height = static_cast<float>(platform::Screen::height());
  if (!camera || width <= 0.0f || height <= 0.0f) return;
  const platform::Vec3 pointer = camera->WorldToScreenPoint(transform().position());
  if (pointer.z <= 0.0f || pointer.x < 0.0f || pointer.x > width || pointer.y < 0.0f ||
      pointer.y > height) {
    PointFromEdge(*camera, pointer);
  } else {
    const platform::Vec3 drop = KeepPictureOnScreen(*camera);
    if (txt) KeepLabelOnScreen(*camera, drop);
  }
  if (txt) BringForward(*camera, txt->transform(), labelScale_ * LegibleScale());
  if (arrow) BringForward(*camera, arrow->transform(), pictureScale_);
}

void JumpArrow::ReturnOverSpot() {
  if (txt) {
    txt->transform().SetLocalPosition(labelRest_);
    txt->transform().SetLocalScale(labelScale_ * LegibleScale());
  }
  if (arrow) {
    arrow->transform().SetLocalPosition(pictureRest_);
    arrow->transform().SetLocalScale(pictureScale_);
  }
  if (pictureFacing_) pictureFacing_->roll = 0.0f;
}

platform::Vec3 JumpArrow::KeepPictureOnScreen(const platform::Camera& camera) {
  if (!arrow) return platform::Vec3(0.0f);
  platform::Transform& picture = arrow->transform();
  const float lift = BobLift();
  bobReach_ = std::max(bobReach_, lift);
  const platform::Vec3 across = camera.transform().right();
  const platform::Vec3 up = camera.transform().up();
  // Judged at the top of the bob, so the picture keeps bobbing whole instead of bumping the edge.
  const platform::Vec3 peak = picture.position() + platform::kUp * (bobReach_ - lift);
  const platform::Vec3 middle = camera.WorldToScreenPoint(peak);
  if (middle.z <= 0.0f) return platform::Vec3(0.0f);
  const float halfWidth = 0.5f * arrow->size().x * picture.lossyScale().x;
  const float halfHeight = PictureHalfHeight();
  const float height = static_cast<float>(platform::Screen::height());
  const float top = camera.WorldToScreenPoint(peak + up * halfHeight).y;
  const float ceiling = Ceiling(camera.WorldToScreenPoint(peak - across * halfWidth).x,
                                camera.WorldToScreenPoint(peak + across * halfWidth).x, height);
  if (top <= ceiling) return platform::Vec3(0.0f);
  // At most its own height lower, so it still floats over the spot it points at.
  const float pixels = std::min(top - ceiling, 2.0f * (top - middle.y));
  const platform::Vec3 drop = -up * (pixels * camera.ViewSizeAtDistance(middle.z).y / height);
  picture.SetPosition(picture.position() + drop);
  return drop;
}

void JumpArrow::KeepLabelOnScreen(const platform::Camera& camera, platform::Vec3 pictureDrop) {
  platform::Transform& label = txt->transform();
  const float width = static_cast<float>(platform::Screen::width());
  const float height = static_cast<float>(platform::Screen::height());
  const platform::Vec3 across = camera.transform().right();
  const platform::Vec3 up = camera.transform().up();
  const platform::Vec2 half = 0.5f * platform::RectTransform::Of(txt->gameObject()).rect().size() *
                              platform::Vec2(label.lossyScale());
  const platform::Vec3 centre = label.position();
  const platform::Vec3 middle = camera.WorldToScreenPoint(centre);
  if (middle.z <= 0.0f) return;
  const float left = camera.WorldToScreenPoint(centre - across * half.x).x;
  const float right = camera.WorldToScreenPoint(centre + across * half.x).x;
  platform::Vec2 slide{SlideIntoView(left, right, width), 0.0f};
  // The label stands over the arrow, as high as the top edge and the money counter let it. With
  // too little room for it there, it stands beside the arrow's picture, on the side with more
  // room, or, where neither side has room, hangs under it. The room is taken with the picture at
  // the bottom of its bob, so the label does not flip to and fro as it bobs.
  const float top = camera.WorldToScreenPoint(centre + up * half.y).y;
  const float ceiling = Ceiling(left + slide.x, right + slide.x, height);
  if (top > ceiling) {
    const float pictureTop =
        camera.WorldToScreenPoint(transform().position() + pictureDrop + up * PictureHalfHeight())
            .y;
    const platform::Vec3 picture = arrow ? arrow->transform().position() : transform().position();
    const platform::Vec3 pictureMiddle = camera.WorldToScreenPoint(picture);
    const float pictureHalfWidth =
        arrow ? camera.WorldToScreenPoint(picture + across * (0.5f * arrow->size().x *
                                                              arrow->transform().lossyScale().x))
                        .x -
                    pictureMiddle.x
              : 0.0f;
    const float labelWidth = right - left;
    const float room = 0.02f * width;
    const float roomLeft = pictureMiddle.x - pictureHalfWidth - kGap - room;
    const float roomRight = width - room - (pictureMiddle.x + pictureHalfWidth + kGap);
    if (ceiling - pictureTop >= 2.0f * (top - middle.y)) {
      slide.y = ceiling - top;
    } else if (std::max(roomLeft, roomRight) >= labelWidth) {
      // Level with the picture, so it hides neither the picture nor the spot under it.
      const float toCentre = pictureHalfWidth + kGap + 0.5f * labelWidth;
      const float x = pictureMiddle.x + (roomRight >= roomLeft ? toCentre : -toCentre);
      slide.x = x - middle.x;
      const float besideCeiling = Ceiling(x - 0.5f * labelWidth, x + 0.5f * labelWidth, height);
      slide.y = std::min(pictureMiddle.y, besideCeiling - (top - middle.y)) - middle.y;
    } else {
      // Just under its tip.
      const float pictureBottom = camera.WorldToScreenPoint(picture - up * PictureHalfHeight()).y;
      slide.y = std::min(pictureBottom - kGap, ceiling) - top;
    }
  }
  if (slide == platform::Vec2(0.0f)) return;
  const platform::Vec2 worldPerPixel =
      camera.ViewSizeAtDistance(middle.z) / platform::Vec2(width, height);
  label.SetPosition(centre + across * (slide.x * worldPerPixel.x) +
                    up * (slide.y * worldPerPixel.y));
}

void JumpArrow::PointFromEdge(const platform::Camera& camera, platform::Vec3 pointer) {
  const platform::Vec2 screen(static_cast<float>(platform::Screen::width()),
                              static_cast<float>(platform::Screen::height()));
  // As big as it would look beside the player (or where it is, with no player in front).
  const float playerDepth =
      playerTransform ? camera.WorldToScreenPoint(playerTransform->transform().position()).z : 0.0f;
  const float sizeDepth =
      playerDepth > kMinEdgeDepth ? playerDepth : std::max(pointer.z, kMinEdgeDepth);
  const platform::Vec2 worldPerPixel = camera.ViewSizeAtDistance(sizeDepth) / screen;
  // The top band holds the money counter and the gear: the marker stays under it.
  const float ceiling =
      UIMoney::Instance
          ? platform::RectTransform::Of(UIMoney::Instance->gameObject()).GetWorldCorners()[0].y
          : screen.y;
  const float pictureRadius = PictureHalfHeight() / worldPerPixel.y + kGap;
  const EdgeBox box{{0.02f * screen.x + pictureRadius, pictureRadius},
                    {0.98f * screen.x - pictureRadius, ceiling - pictureRadius}};
  if (box.min.x >= box.max.x || box.min.y >= box.max.y) return;
  // The way from the player (or the middle of the screen) to the spot; a point behind the camera
  // projects mirrored through the middle.
  const platform::Vec2 from = glm::clamp(
      playerDepth > 0.0f
          ? platform::Vec2(camera.WorldToScreenPoint(playerTransform->transform().position()))
          : 0.5f * screen,
      box.min, box.max);
  platform::Vec2 way = platform::Vec2(pointer) - from;
  if (pointer.z <= 0.0f) way = -way;
  // A spot level with the camera has no screen point to head for.
  if (!std::isfinite(way.x) || !std::isfinite(way.y) || glm::dot(way, way) < 1e-6f) return;
  way = glm::normalize(way);
  // Back from the edge by the bob's lift, so the marker bobs toward its spot as the arrow over a
  // spot in view bobs down onto it.
  const float bob = BobLift() / worldPerPixel.y;
  const platform::Vec2 edge = from + way * std::max(0.0f, ReachInBox(from, way, box) - bob);
  if (arrow) arrow->transform().SetPosition(camera.ScreenToWorldPoint({edge.x, edge.y, sizeDepth}));
  // Counterclockwise from pointing down to pointing along the way.
  if (pictureFacing_) pictureFacing_->roll = glm::degrees(std::atan2(way.x, -way.y));
  if (!txt) return;
  const platform::Vec2 half = 0.5f * platform::RectTransform::Of(txt->gameObject()).rect().size() *
                              platform::Vec2(txt->transform().lossyScale()) / worldPerPixel;
  // Inside the picture along the way; pointing to a side, under it instead, its end level with
  // the picture's, so it does not run across the player standing at the same height.
  platform::Vec2 label =
      std::abs(way.x) > std::abs(way.y)
          ? platform::Vec2(edge.x + way.x * (pictureRadius - half.x),
                           edge.y - pictureRadius - half.y)
          : edge - way * (pictureRadius + std::abs(way.x) * half.x + std::abs(way.y) * half.y);
  label.x += SlideIntoView(label.x - half.x, label.x + half.x, screen.x);
  label.y = std::clamp(label.y, half.y + kGap, std::max(half.y + kGap, ceiling - half.y - kGap));
  txt->transform().SetPosition(camera.ScreenToWorldPoint({label.x, label.y, sizeDepth}));
}

void JumpArrow::BringForward(const platform::Camera& camera, platform::Transform& part,
                             platform::Vec3 restScale) {
  const platform::Vec3 eye = camera.transform().position();
  part.SetPosition(eye + (part.position() - eye) * kNearness);
  part.SetLocalScale(restScale * kNearness);
}

float JumpArrow::PictureHalfHeight() const {
  return arrow ? 0.5f * arrow->size().y * arrow->transform().lossyScale().y : 0.0f;
}

float JumpArrow::BobLift() const {
  return arrow ? arrow->transform().position().y - transform().TransformPoint(pictureRest_).y
               : 0.0f;
}

float JumpArrow::Alpha(float d) {
  return std::clamp(d - kFadeStart, 0.0f, 1.0f);
}

void JumpArrow::Update() {
  if (!thisTransform || !playerTransform) return;
  const platform::Vec3 gap =
      thisTransform->transform().position() - playerTransform->transform().position();
  // Across the floor only: standing a floor above or below changes nothing.
  const platform::Color white(1.0f, 1.0f, 1.0f, Alpha(glm::length(platform::Vec2(gap.x, gap.z))));
  if (arrow) arrow->color = white;
  if (txt) txt->color = white;
}

}  // namespace market
