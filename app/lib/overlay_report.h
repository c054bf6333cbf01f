#pragma once

#include <nlohmann/json.hpp>

namespace market {

// Where the screen overlay's parts are and whether its text can be read, for the page's state
// query and for tests: in screen pixels (origin bottom left) the screen, its safe area, the money
// counter, the upgrade panel and the settings panel (null while closed), every active button,
// and every label with the contrast against what it stands on (null over the world).
nlohmann::json OverlayReport();

}  // namespace market
