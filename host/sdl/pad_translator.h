#pragma once

#include <SDL_gamecontroller.h>

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "host/sdl/key_translator.h"

namespace zef {

// Game controllers as PC keys, by the pad table that the web page uses too (host/live/pad_buttons.h):
// the d-pad and the left stick are the arrows, held as keys are held; A is Space, Start is Enter, B is Esc.
class PadTranslator {
 public:
  // Opens the controllers SDL knows of; more come with SDL_CONTROLLERDEVICEADDED.
  PadTranslator();
  ~PadTranslator();
  PadTranslator(const PadTranslator&) = delete;
  PadTranslator& operator=(const PadTranslator&) = delete;

  void Added(int deviceIndex);
  void Removed(SDL_JoystickID id, std::vector<KeyAction>& out);
  void Button(std::uint8_t sdlButton, bool down, std::vector<KeyAction>& out);
  void Axis(std::uint8_t sdlAxis, std::int16_t value, std::vector<KeyAction>& out);

 private:
  // Presses and releases the keys that the pads now hold, against those they held.
  void Update(std::vector<KeyAction>& out);

  bool m_initialised = false;
  std::map<SDL_JoystickID, SDL_GameController*> m_open;
  std::uint32_t m_buttons = 0;  // in the standard numbering
  double m_x = 0.0, m_y = 0.0;
  std::map<std::string_view, std::uint16_t> m_held;  // by key code: the PC key pressed
};

}  // namespace zef
