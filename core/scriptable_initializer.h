#pragma once

#include <memory>
#include <vector>

#include "core/data_holder.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace market {

// Brings the play scene up in a fixed order when it wakes: frame rate, data holders, singletons,
// then the analytics level events. Nothing else initialises data holders or singletons.
class ScriptableInitializer : public platform::Component {
 public:
  static constexpr float kFirstLevelDelay = 3.0f;  // game seconds
  static constexpr float kLevelLength = 60.0f;     // real seconds

  std::vector<std::shared_ptr<DataHolder>> dataHolders;
  // Entries that are empty or not singletons are skipped.
  std::vector<platform::Ref<platform::Component>> singletons;

  void Awake() override;

 private:
  // Reports play to analytics in slices of real time; runs as long as this object does.
  platform::Routine SendEvents();
};

}  // namespace market
