#pragma once

#include "platform/callback.h"
#include "platform/component.h"

namespace market {

// A hook for a clouds animation that closes the screen: code that wants to act at the moment the
// clouds cover it leaves an action in the slot, and the animation calls CloudsCloseScreen then.
class CloudsTransition : public platform::Component {
 public:
  // The pending action; setting it again replaces it.
  static platform::Callback<void()> CloudsCloseScreenAction;

  // Runs the pending action once and empties the slot.
  void CloudsCloseScreen();
};

}  // namespace market
