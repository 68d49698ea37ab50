#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "console/result.h"
#include "host/sdl/key_translator.h"

namespace zef {

// Game controllers as PC keys, by the pad table that the web page uses too (host/live/pad_buttons.h):
// the d-pad and the left stick are the arrows, held as keys are held; A is Space, Start is Enter, B is
// Esc. SDL reads the controllers only when the window asks it to (Update): left to itself, SDL's event
// wait polls a thousand times a second while a controller is plugged in, and wakes every 3 s to look
// for one when none is.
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
  // A controller's event: the keys the controllers now hold against those they held, as presses and
  // releases. A controller unplugged lets go of what it held. Other events are not its business.
  void Handle(const SDL_Event& event, std::vector<KeyAction>& out);

  // Whether a controller is open, and whether one holds a key down.
  bool AnyOpen() const { return !m_pads.empty(); }
  bool HoldsAKey() const { return !m_held.empty(); }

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
  // Presses and releases the keys that the controllers now hold, against those they held.
  void Hold(std::vector<KeyAction>& out);

  std::map<SDL_JoystickID, Pad> m_pads;
  std::map<std::string_view, std::uint16_t> m_held;  // the PC keys held, by their code in the pad table
};

}  // namespace zef
