#pragma once

#include <cstdint>
#include <set>
#include <string_view>

namespace zef {

// A game pad as PC keys, for every host: the d-pad and the left stick are the arrows (held as a key is
// held), A fires (Space), Start is Enter, B is Esc. The pad's buttons are numbered as the web's
// standard mapping numbers them (a host whose platform numbers them otherwise renumbers them so).
struct PadButton {
  int standardIndex;  // Gamepad.buttons[] in the standard mapping
  std::string_view key;  // the PC key, as scripts name it
};

// The left stick pushed past half way along one axis (0: across, 1: up and down, as the standard
// mapping numbers them) in one direction.
struct PadStick {
  int axis;
  int direction;  // -1: left or up, +1: right or down
  std::string_view key;
};

// The keys that the pads hold down, by their places (HID usages): `standardButtons` has bit n set for standard button n
// held; `x` and `y` are the left stick, from -1 to 1. A key held by the d-pad and the stick is one key.
std::set<int> PadKeysHeld(std::uint32_t standardButtons, double x, double y);

}  // namespace zef
