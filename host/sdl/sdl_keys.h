#pragma once

#include <SDL_events.h>

#include <optional>
#include <vector>

#include "host/live/keyboard_core.h"

namespace zef {

// SDL's keyboard events as the keyboard core's key events. SDL sends the text a key types as an event
// of its own after the key's: a key that goes down waits for it until the next key or the end of the
// batch of events. The right Alt key is AltGr on many layouts: text from it that is not its key's own
// letter is what the player typed, not Alt with that key.
class SdlKeys {
 public:
  // A key going down or up, or text, to `keys`; false for any other event.
  bool Handle(const SDL_Event& event, KeyboardCore& keys, std::vector<KeyAction>& out);
  // The end of a batch of events: a key still waiting for its text has none.
  void Flush(KeyboardCore& keys, std::vector<KeyAction>& out);

 private:
  void Text(const char* utf8, KeyboardCore& keys, std::vector<KeyAction>& out);

  std::optional<KeyEvent> m_waiting;  // a key gone down, waiting for its text
  bool m_altGr = false;               // it went down with the right Alt alone
};

}  // namespace zef
