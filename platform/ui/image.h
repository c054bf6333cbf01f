#pragma once

#include <memory>

#include "platform/ui/graphic.h"

namespace platform {

class Material;
class Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite stretched over the rect, tinted by the colour. A filled image shows only fillAmount of
// itself: from the left (horizontal), from the bottom (vertical), or as a pie from the top.
class Image : public Graphic {
 public:
  std::shared_ptr<const Sprite> sprite;  // none: a plain coloured rectangle
  // A per-image material (an overlay shader with its own parameters); none: the default UI one.
  std::shared_ptr<Material> material;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a value that is not a number is logged and ignored.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform
