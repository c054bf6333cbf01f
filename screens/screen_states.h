#pragma once

namespace market {

// The four screens of a level, and the camera that goes with each.
enum class UIState { Start = 0, Process = 1, Win = 2, Fail = 3 };
enum class CameraState { Start = 0, Process = 1, Win = 2, Fail = 3 };

}  // namespace market
