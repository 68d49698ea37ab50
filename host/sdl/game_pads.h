#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "console/result.h"
#include "host/live/pad_input.h"

namespace zef {

// SDL's game controllers as the web page's game pads, for the keyboard core (host/live/pad_input.h
// says what their buttons do): the buttons in the standard mapping's numbers, the left stick. Several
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
  // A controller's event: true when it changed what the controllers hold (State). A controller
  // unplugged lets go of what it held. Other events are not its business.
  bool Handle(const SDL_Event& event);
  // The controllers together, as one pad.
  PadState State() const;

  // Whether a controller is open.
  bool AnyOpen() const { return !m_pads.empty(); }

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
  bool Added(int deviceIndex);

  std::map<SDL_JoystickID, Pad> m_pads;
};

}  // namespace zef
