#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace market::bot {

// A floor pad as the player sees it.
struct SeenPad {
  enum class Kind { Buy, Upgrade };
  Kind kind = Kind::Buy;
  // The stand or lot it belongs to, by the name its object carries ("Burger Register").
  std::string owner;
  bool parkingLot = false;
  bool till = false;
  platform::Vec3 position{0.0f};
  // Buy pads: the price still to pay, as the label shows it.
  int price = 0;
  // Upgrade pads: the marker above it says something there is affordable.
  bool hint = false;
};

// One row of the upgrade panel.
struct SeenRow {
  // The first line of its description, without styling ("PRICE", "ADVERTISING").
  std::string title;
  int price = 0;
  // Centre of its buy button, in screen pixels.
  platform::Vec2 button{0.0f};
};

struct SeenPanel {
  bool open = false;
  // Where the panel stands on the screen: it slides in and out, so a moving panel is no place
  // to tap yet.
  platform::Vec2 position{0.0f};
  std::vector<SeenRow> rows;
  // The close button's centre, while it is shown.
  std::optional<platform::Vec2> close;
};

// A tutorial arrow floating over the next place to go.
struct SeenArrow {
  // The spot on the floor under it.
  platform::Vec3 spot{0.0f};
  std::string label;
};

// The cash register: where to stand to serve and to collect, and what goes on there.
struct SeenTill {
  platform::Vec3 serveSpot{0.0f};
  platform::Vec3 collectSpot{0.0f};
  // Buyers in its line, and cashiers behind its counter.
  int waiting = 0;
  int cashiers = 0;
  // Pickups on the stack beside it.
  int stack = 0;
};

// A button on the screen outside the upgrade panel (a start screen's play button).
struct SeenButton {
  std::string label;
  platform::Vec2 centre{0.0f};
};

// Everything the bot goes by: what a player reads off the screen at one moment.
struct ScreenView {
  platform::Vec3 player{0.0f};
  int money = 0;
  // The stick's picture under the finger: missing while the stick is locked.
  bool stickShown = false;
  // How far the stick's knob travels from its base, in screen pixels.
  float stickReach = 0.0f;
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<SeenPad> pads;
  // Coins lying loose on the floor (trails), to walk over.
  std::vector<platform::Vec3> pickups;
  std::optional<SeenTill> till;
  std::optional<SeenArrow> arrow;
  SeenPanel panel;
  std::vector<SeenButton> buttons;
  // Free bays on the parking lot's sign, when it is up.
  std::optional<int> freeBays;
};

// Reads the screen: the world's visible objects and the overlay. Reads only; it changes nothing.
ScreenView Look(platform::Engine& engine);
// Between two looks the thumb still follows the player and the stick under it.
void FollowPlayer(ScreenView& view);

// A money figure as labels write it: "1250", "$1,250", "1.2K"; 0 when there is none.
int ReadAmount(std::string_view text);
// The first line of a rich-text label without its tags.
std::string PlainFirstLine(std::string_view text);

}  // namespace market::bot
