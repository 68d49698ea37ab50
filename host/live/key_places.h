#pragma once

#include <string_view>

namespace zef {

// A key of the PC keyboard that goes by its place, whatever the layout, with its USB HID usage (which
// SDL's scan codes are) and the web's name for that place (KeyboardEvent.code).
struct KeyPlace {
  enum class Group {
    Named,   // Enter, the arrows, the function keys: a script's name for the key
    Keypad,  // the numeric pad with NumLock off; with NumLock on it types its digit
    Silent,  // Shift, Ctrl, Alt and the lock keys: a press that puts nothing into the buffer
  };
  int usage;
  std::string_view code;
  std::string_view name;  // as scripts write it
  Group group;
};

const KeyPlace* FindKeyPlaceByUsage(int usage);
const KeyPlace* FindKeyPlaceByCode(std::string_view code);

}  // namespace zef
