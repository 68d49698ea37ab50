#pragma once

#include <string>

#include "console/host.h"

namespace zef {

// A key going down or up, as every host hands it to the keyboard core: the platform's own event (SDL's
// key and text events, the page's KeyboardEvent) turned into the key's place, the text it typed and
// the modifiers held. A touch screen's buttons are keys of the keyboard drawn on the screen.
struct KeyEvent {
  enum class Source { Keyboard, Pad };
  bool down = true;
  // The platform's own repeat of a key held down, which the PC's keyboard does by itself.
  bool repeat = false;
  // The key's place as a USB HID usage (SDL's scan codes; the web's key codes by UsageOfCode of
  // host/web/web_codes.h); 0 for text with no key of its own (an input method, a device's on-screen
  // keyboard).
  int place = 0;
  // What the key typed in the player's layout, in UTF-8; empty for none.
  std::string text{};
  // The character the layout shows on the key (SDL's key code, KeyboardEvent.key), which names a
  // combination with Ctrl or Alt; 0 for none.
  char32_t label = 0;
  bool shift = false, ctrl = false, alt = false, numLock = false;
  Source source = Source::Keyboard;
};

// What the keyboard core makes of the world's keys, in order: a PC key going down or up, for the
// console, or one of the host's own actions, which never reach the PC: the host's keys, the player
// leaving a replay (Esc), and the key that goes on once the program has ended (the window closes, as
// the DOS prompt comes back; the page starts the next program).
struct KeyAction {
  enum class Kind { Key, ToggleFullscreen, Screenshot, Slower, Faster, Pause, Resume, LeaveReplay, GoOn };
  Kind kind = Kind::Key;
  InputEvent event{};  // Key: a KeyPress or a KeyRelease, whose machine time is the host's to give
  std::string note{};  // a press, for a recording: what was really pressed where `event.key` stands in for it
  bool modifierOnly = false;  // a press of Shift, Ctrl, Alt or a lock key alone
};

}  // namespace zef
