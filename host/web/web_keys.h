#pragma once

#include <string_view>
#include <vector>

#include "host/live/keyboard_core.h"

namespace zef {

// The page's keys as the keyboard core's key events. The page hands over its events as they came,
// repeats and all, whether a program runs or not; the core decides what each does.

// A key of the page's keyboard: `event` says whether it went down or repeats and which modifiers were
// held; its place comes from `code` (KeyboardEvent.code), the text it typed from `key`
// (KeyboardEvent.key: a character, or the key's name in words, which types none).
void TakePageKey(KeyEvent event, std::string_view code, std::string_view key, KeyboardCore& keys,
                 std::vector<KeyAction>& out);
// A key in the field that the device's own keyboard types into while the program reads a line: what
// it types comes as the text it inserts (TakeDeviceText), but Enter, which inserts nothing in a
// one-line field, is pressed and let go as it goes down (known by `key`: a device's keyboard may give
// no code). A key let go there comes up as anywhere.
void TakeDeviceKey(KeyEvent event, std::string_view code, std::string_view key, KeyboardCore& keys,
                   std::vector<KeyAction>& out);
// What the device's own keyboard inserted (InputEvent.inputType and .data): a line break is Enter, a
// deletion backwards Backspace, text its characters, each pressed and let go.
void TakeDeviceText(std::string_view inputType, std::string_view data, KeyboardCore& keys, std::vector<KeyAction>& out);

// The codes of the keys the page keeps from the browser, in which they would scroll the page or move
// the focus: the keys the game takes by their name.
std::vector<std::string_view> GameCodes();

}  // namespace zef
