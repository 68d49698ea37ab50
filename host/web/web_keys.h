#pragma once

#include <string_view>
#include <vector>

#include "host/live/keyboard_core.h"
#include "host/web/page_keys.h"

namespace zef {

// The page's keys as the keyboard core's key events: the key's place by KeyboardEvent.code, the text
// it typed by KeyboardEvent.key (a character, or the key's name in words, which types none). The page
// passes every event as it comes, repeats and all; the core decides.
void TakePageKey(const page::KeyMessage& message, KeyboardCore& keys, std::vector<KeyAction>& out);

// The codes of the keys the page keeps from the browser, in which they would scroll the page or move
// the focus: the keys the game takes by their name.
std::vector<std::string_view> GameCodes();

}  // namespace zef
