#pragma once

#include <span>
#include <string>
#include <string_view>

#include "host/live/pad_input.h"
#include "host/web/touch_buttons.h"

namespace zef::page {

// The page's keys (input.js): its KeyboardEvents, its touch screen's buttons, its game pads and the
// device's own keyboard. Everything here returns at once.

// A key as the page saw it go down or up, every one of them as it came, or the page losing the keys.
struct KeyMessage {
  // FocusLost: the page lost the focus, or the tab was hidden.
  enum class Kind { Down, Up, FocusLost };
  Kind kind = Kind::Down;
  bool repeat = false;  // KeyboardEvent.repeat
  std::string code{};   // KeyboardEvent.code: the key's place ("" for the device's keyboard's text)
  std::string key{};    // KeyboardEvent.key: the character it types, or the key's name in words
  bool shift = false, ctrl = false, alt = false, numLock = false;
};

// The next key from the page's queue; false when there is none.
bool NextKey(KeyMessage& message);
// What the page needs of the keys, handed over once at the start: the codes of the keys it must keep
// from the browser (the game takes them), and its touch screen's buttons.
void DescribeKeys(std::span<const std::string_view> gameCodes, std::span<const TouchButton> touchButtons);
// The game pads in the standard mapping, each as the page read it, taken together (Gamepad.buttons[n]
// is bit n).
PadState ReadPads();
// The program reads a line: a touch device shows its keyboard then.
void ReadingLine(bool reading);

}  // namespace zef::page
