/*
 * Tracks the buttons and left stick of the open SDL controllers and merges them into one PadState
 * on request. Update makes SDL queue events, Handle routes each to its Pad by instance id, and
 * State combines the Pads. The map m_pads holds it all, and an entry owns its open controller
 * until an unplug or the destructor closes it.
 */
#include "host/sdl/game_pads.h"

#include <array>
#include <cmath>
#include <utility>

namespace zef {

namespace {

// SDL's game controller buttons by the standard mapping's numbers, as the pad table and the web number
// them. The triggers are axes in SDL; the paddles and the touchpad have no number there.
constexpr std::array<std::pair<SDL_GameControllerButton, int>, 15> kStandardButtons = {{
    {SDL_CONTROLLER_BUTTON_A, 0},
    {SDL_CONTROLLER_BUTTON_B, 1},
    {SDL_CONTROLLER_BUTTON_X, 2},
    {SDL_CONTROLLER_BUTTON_Y, 3},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
    {SDL_CONTROLLER_BUTTON_BACK, 8},
    {SDL_CONTROLLER_BUTTON_START, 9},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 10},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 11},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 12},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 13},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 15},
    {SDL_CONTROLLER_BUTTON_GUIDE, 16},
}};

}  // namespace

// A button outside kStandardButtons matches no entry and changes nothing. D-pad up is number 12,
// so it sets or clears only bit 0x1000 and leaves other held buttons alone.
void GamePads::Pad::Button(int sdlButton, bool down) {
  for (const auto& [button, standard] : kStandardButtons) {
    if (button != sdlButton) continue;
    const std::uint32_t bit = 1U << standard;
    buttons = down ? buttons | bit : buttons & ~bit;
  }
}

void GamePads::Pad::Axis(int sdlAxis, Sint16 value) {
  // double{} makes this a real division: 16384 gives about 0.5, where whole numbers would give 0.
  // Axes other than the left stick's fail both tests and change nothing.
  if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTX) x = value / double{SDL_JOYSTICK_AXIS_MAX};
  if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTY) y = value / double{SDL_JOYSTICK_AXIS_MAX};
}

Result<std::unique_ptr<GamePads>> GamePads::Open() {
  // SDL's event wait then sleeps until something happens, as it does with no controller.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return Failure{SDL_GetError()};
  // The constructor is private, out of reach of std::make_unique, hence the plain new.
  return std::unique_ptr<GamePads>(new GamePads());
}

GamePads::~GamePads() {
  // The controllers must close while the subsystem still runs.
  for (const auto& [id, pad] : m_pads) SDL_GameControllerClose(pad.controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamePads::Added(int deviceIndex) {
  if (SDL_IsGameController(deviceIndex) != SDL_TRUE) return false;
  // Device indexes shift as controllers come and go. Later events name the instance id instead, so
  // that is the map's key.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (m_pads.contains(id)) return false;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return false;
  // What is held as it comes: from here on only its changes come as events.
  Pad& pad = m_pads[id];
  pad.controller = controller;
  for (const auto& [button, standard] : kStandardButtons) {
    pad.Button(button, SDL_GameControllerGetButton(controller, button) != 0);
  }
  for (const SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY}) {
    pad.Axis(axis, SDL_GameControllerGetAxis(controller, axis));
  }
  return true;
}

bool GamePads::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: return Added(event.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto pad = m_pads.find(event.cdevice.which);
      if (pad == m_pads.end()) return false;
      SDL_GameControllerClose(pad->second.controller);
      // Erasing the entry is what lets go of its buttons and stick, since State adds up only what
      // the map holds.
      m_pads.erase(pad);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto pad = m_pads.find(event.cbutton.which);
      if (pad == m_pads.end()) return false;
      pad->second.Button(event.cbutton.button, event.cbutton.state == SDL_PRESSED);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto pad = m_pads.find(event.caxis.which);
      if (pad == m_pads.end()) return false;
      pad->second.Axis(event.caxis.axis, event.caxis.value);
      return true;
    }
    default: return false;
  }
}

PadState GamePads::State() const {
  PadState state;
  for (const auto& [id, pad] : m_pads) state.Add({pad.buttons, pad.x, pad.y});
  return state;
}

}  // namespace zef
