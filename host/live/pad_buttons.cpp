/*
 * Turns one snapshot of buttons and stick into a set of key codes from two tables, keeping nothing
 * between calls.
 */
#include "host/live/pad_buttons.h"

#include <array>

namespace zef {

namespace {

constexpr std::array<PadButton, 7> kButtons = {{
    {0, "Space"},     // A
    {1, "Escape"},    // B
    {9, "Enter"},     // Start
    {12, "ArrowUp"},  // the d-pad
    {13, "ArrowDown"},
    {14, "ArrowLeft"},
    {15, "ArrowRight"},
}};

constexpr std::array<PadStick, 4> kSticks = {{
    {0, -1, "ArrowLeft"},
    {0, 1, "ArrowRight"},
    {1, -1, "ArrowUp"},
    {1, 1, "ArrowDown"},
}};

}  // namespace

std::set<std::string_view> PadKeysHeld(std::uint32_t standardButtons, double x, double y) {
  std::set<std::string_view> held;
  for (const PadButton& button : kButtons) {
    if ((standardButtons >> button.standardIndex) & 1U) held.insert(button.code);
  }
  for (const PadStick& stick : kSticks) {
    // The direction's sign lets one test serve both ways: x = -0.7 times -1 is 0.7, which holds
    // ArrowLeft, while exactly half way holds nothing.
    if ((stick.axis == 0 ? x : y) * stick.direction > 0.5) held.insert(stick.code);
  }
  return held;
}

}  // namespace zef
