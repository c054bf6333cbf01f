#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/text.h"

namespace market {

// The face of a think bubble: the picture of what the buyer wants and a line of text.
class ThinkCloud : public platform::Component {
 public:
  platform::Ref<platform::SpriteRenderer> spriteRenderer;
  platform::Ref<platform::Text> text;

  void Init(std::shared_ptr<const platform::Sprite> sprite, std::string txt);
};

}  // namespace market
