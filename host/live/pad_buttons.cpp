/*
 * Turns held buttons and stick directions into HID usages through two tables of key names.
 */
#include "host/live/pad_buttons.h"

#include <array>

#include "console/pc_keys.h"

namespace zef {

namespace {

constexpr std::array<PadButton, 7> kButtons = {{
    {0, "Space"},  // A
    {1, "Esc"},    // B
    {9, "Enter"},  // Start
    {12, "Up"},    // the d-pad
    {13, "Down"},
    {14, "Left"},
    {15, "Right"},
}};

constexpr std::array<PadStick, 4> kSticks = {{
    {0, -1, "Left"},
    {0, 1, "Right"},
    {1, -1, "Up"},
    {1, 1, "Down"},
}};

// Dereferenced unchecked, so every name in the tables must be one FindNamedKey knows.
int UsageOf(std::string_view key) { return FindNamedKey(key)->usage; }

}  // namespace

std::set<int> PadKeysHeld(std::uint32_t standardButtons, double x, double y) {
  std::set<int> held;
  for (const PadButton& button : kButtons) {
    if ((standardButtons >> button.standardIndex) & 1U) held.insert(UsageOf(button.key));
  }
  for (const PadStick& stick : kSticks) {
    // The sign folds both directions into one test: x = -0.8 times -1 is 0.8, held; exactly half
    // is not.
    if ((stick.axis == 0 ? x : y) * stick.direction > 0.5) held.insert(UsageOf(stick.key));
  }
  return held;
}

}  // namespace zef
