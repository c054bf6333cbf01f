#pragma once

// The market building's measures in its own space: local +z runs along its length to the right
// wing, local +x to the front. The shell, its blocking volumes and the wings that widen it are
// all laid out from these.
namespace market::building {

constexpr float kDepth = 8.0f;  // front (+x) to back (−x)
constexpr float kWallHeight = 3.0f;
// The ends of the floor with both wings at weight 0.
constexpr float kRightEnd = 15.03f;
constexpr float kLeftEnd = -3.35f;

}  // namespace market::building
