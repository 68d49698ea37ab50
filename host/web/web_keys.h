#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "host/live/pad_input.h"
#include "host/web/page.h"

namespace zef {

// Turns the page's key events into PC key presses and releases. Keys that go by their place come from
// the shared table by KeyboardEvent.code; character keys type the character the page's layout gives
// (KeyboardEvent.key) as code page 437. The page passes no repeats: the PC keyboard repeats by itself.
class WebKeys {
 public:
  // `padPlayer`: the player plays with a pad (it started the program).
  explicit WebKeys(bool padPlayer = false) : m_pads(padPlayer) {}

  // The press or release for `message`, without its machine time; nothing for a key no PC had.
  std::optional<InputEvent> Translate(const page::KeyMessage& message);
  // The pads' presses and releases since the last call: the keys of the shared pad table, or what was
  // typed on the pad's on-screen keyboard.
  void Pads(const page::PadState& pads, std::vector<InputEvent>& out);
  // The program began or ended reading a line.
  void ReadingLine(bool reading, std::vector<InputEvent>& out);
  const PadInput& PadTyping() const { return m_pads; }

 private:
  void Apply(const PadInput::Changes& changes, std::vector<InputEvent>& out);
  // The press of the key script-named `name`, held by the key at `code` until it comes up.
  std::optional<InputEvent> Press(const std::string& code, const std::string& name);

  std::map<std::string, std::uint16_t> m_held;  // by the page's key code: the PC key it pressed
  PadInput m_pads;
};

}  // namespace zef
