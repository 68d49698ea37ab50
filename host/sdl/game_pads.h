#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "console/result.h"
#include "host/live/pad_input.h"
#include "host/sdl/key_translator.h"

namespace zef {

// Game controllers as the web page has them (host/live/pad_input.h): outside a line the pad table's
// keys, held as keys are held (the d-pad and the left stick are the arrows, A is Space, Start is Enter,
// B is Esc); while the program reads a line, a pad player types on the on-screen keyboard. Several
// controllers are one pad: any one's buttons, the stick pushed furthest. SDL reads the controllers only
// when the window asks it to (Update): left to itself, SDL's event wait polls a thousand times a second
// while a controller is plugged in, and wakes every 3 s to look for one when none is.
class GamePads {
 public:
  // SDL's game controllers; nothing, with the reason, when they cannot be had.
  static Result<std::unique_ptr<GamePads>> Open();
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Has SDL read the controllers and look for new ones: what happened since the last time, every press
  // and release in its order, comes into SDL's queue as events.
  void Update() { SDL_GameControllerUpdate(); }
  // A controller's event: the PC keys' presses and releases it makes. A controller unplugged lets go of
  // what it held. Other events are not its business.
  void Handle(const SDL_Event& event, std::vector<KeyAction>& out);
  // The program began (true) or ended reading a line.
  void ReadingLine(bool reading, std::vector<KeyAction>& out);
  // A key of the keyboard went down: the player types there.
  void KeyboardUsed() { m_input.KeyboardUsed(); }
  // The window lost the focus: every key the controllers hold comes up.
  void ReleaseAll(std::vector<KeyAction>& out);

  // Whether a controller is open, and whether one holds a key down.
  bool AnyOpen() const { return !m_pads.empty(); }
  bool HoldsAKey() const { return m_input.HoldsKeys(); }
  // The on-screen keyboard while a pad player types on it; nothing otherwise.
  const PadKeyboard* Keyboard() const { return m_input.KeyboardShown() ? &m_input.Keyboard() : nullptr; }

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    std::uint32_t buttons = 0;  // in the standard numbering of the pad table
    double x = 0.0, y = 0.0;    // the left stick, from -1 to 1
    // A button or an axis, numbered as SDL's game controllers number them, went to `down` or `value`.
    void Button(int sdlButton, bool down);
    void Axis(int sdlAxis, Sint16 value);
  };

  GamePads() = default;
  // Opens the controller at `deviceIndex`, if it is one and not open yet.
  void Added(int deviceIndex, std::vector<KeyAction>& out);
  // The controllers as they now are, together, to the pad input.
  void Changed(std::vector<KeyAction>& out);
  // What the pad input changed, as presses and releases of PC keys.
  static void Keys(const PadInput::Changes& changes, std::vector<KeyAction>& out);

  std::map<SDL_JoystickID, Pad> m_pads;
  PadInput m_input;
};

}  // namespace zef
