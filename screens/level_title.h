#pragma once

#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"

namespace platform {
class Text;
}

namespace market {

class Panel;

// A label on a panel showing the number of the level being played, refreshed each time the panel
// is shown: "{before} {number} {after}".
class LevelTitle : public platform::Component {
 public:
  // Editor data.
  std::string _titleTextBeforeNum;
  std::string _titleTextAfterNum;
  // Found at creation: the panel on this object or the nearest parent, and the label on this
  // object or below it.
  platform::Ref<Panel> _panel;
  platform::Ref<platform::Text> _titleUI;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Show();

  bool subscribed_ = false;
  platform::Event<>::ListenerId listener_ = 0;
};

}  // namespace market
