#include "stations/upgrade_element_ui.h"

namespace market {

// Rows carry no price display yet.
void UpgradeElementUI::UpdatePrice() {}

}  // namespace market
