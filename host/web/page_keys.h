#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "host/live/keyboard_core.h"
#include "host/live/pad_input.h"
#include "host/web/touch_buttons.h"

namespace zef::page {

// The page's keys (input.js): its KeyboardEvents, its touch screen's buttons, its game pads and the
// device's own keyboard. Everything here returns at once.

// Hands the page's keys to `keys` as they came, the page's adapter (web_keys.h) turning each into the
// core's key events: the keyboard's, the device's own keyboard's in the field it types into, and the
// page losing the keys (the focus gone, or the tab hidden).
void TakeKeys(KeyboardCore& keys, std::vector<KeyAction>& out);
// What the page needs of the keys, handed over once at the start: the codes of the keys it must keep
// from the browser (the game takes them), and its touch screen's buttons.
void DescribeKeys(std::span<const std::string_view> gameCodes, std::span<const TouchButton> touchButtons);
// The game pads in the standard mapping, each as the page read it, taken together (Gamepad.buttons[n]
// is bit n).
PadState ReadPads();
// The program reads a line: a touch device shows its keyboard then.
void ReadingLine(bool reading);

}  // namespace zef::page
