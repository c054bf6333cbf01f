#include "screens/clouds_transition.h"

namespace market {

std::function<void()> CloudsTransition::CloudsCloseScreenAction;

void CloudsTransition::CloudsCloseScreen() {
  // Emptied before it runs, so an action that leaves a new one is not wiped out.
  std::function<void()> action = std::move(CloudsCloseScreenAction);
  CloudsCloseScreenAction = nullptr;
  if (action) action();
}

}  // namespace market
