#pragma once

#include <span>
#include <string_view>

namespace zef {

// The buttons a touch screen's player plays with, beside or below the picture: keys held down while a
// finger is on them. Two groups, the arrows for one hand and Fire, Enter and Esc for the other, each a
// grid of its own.
struct TouchButton {
  std::string_view code;   // the key's place, as KeyboardEvent.code names it
  std::string_view label;  // in UTF-8
  int group;               // 0: the arrows, 1: the others
  int row, column;         // in the group's grid
};

std::span<const TouchButton> TouchButtons();

}  // namespace zef
