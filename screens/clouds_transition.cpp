#include "screens/clouds_transition.h"

#include "platform/callback.h"

namespace market {

platform::Callback<void()> CloudsTransition::CloudsCloseScreenAction;

void CloudsTransition::CloudsCloseScreen() {
  // Emptied before it runs, so an action that leaves a new one is not wiped out.
  platform::Callback<void()> action = std::move(CloudsCloseScreenAction);
  CloudsCloseScreenAction = nullptr;
  if (action) action();
}

}  // namespace market
