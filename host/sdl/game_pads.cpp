#include "host/sdl/game_pads.h"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "console/pc_keys.h"
#include "host/live/key_places.h"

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

constexpr const char* kNote = "game controller";

}  // namespace

void GamePads::Pad::Button(int sdlButton, bool down) {
  for (const auto& [button, standard] : kStandardButtons) {
    if (button != sdlButton) continue;
    const std::uint32_t bit = 1U << standard;
    buttons = down ? buttons | bit : buttons & ~bit;
  }
}

void GamePads::Pad::Axis(int sdlAxis, Sint16 value) {
  if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTX) x = value / double{SDL_JOYSTICK_AXIS_MAX};
  if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTY) y = value / double{SDL_JOYSTICK_AXIS_MAX};
}

Result<std::unique_ptr<GamePads>> GamePads::Open() {
  // SDL's event wait then sleeps until something happens, as it does with no controller.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return Failure{SDL_GetError()};
  return std::unique_ptr<GamePads>(new GamePads());
}

GamePads::~GamePads() {
  for (const auto& [id, pad] : m_pads) SDL_GameControllerClose(pad.controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamePads::Added(int deviceIndex, std::vector<KeyAction>& out) {
  if (SDL_IsGameController(deviceIndex) != SDL_TRUE) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (m_pads.contains(id)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  // What is held as it comes: from here on only its changes come as events.
  Pad& pad = m_pads[id];
  pad.controller = controller;
  for (const auto& [button, standard] : kStandardButtons) {
    pad.Button(button, SDL_GameControllerGetButton(controller, button) != 0);
  }
  for (const SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY}) {
    pad.Axis(axis, SDL_GameControllerGetAxis(controller, axis));
  }
  Changed(out);
}

void GamePads::Handle(const SDL_Event& event, std::vector<KeyAction>& out) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Added(event.cdevice.which, out); return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto pad = m_pads.find(event.cdevice.which); pad != m_pads.end()) {
        SDL_GameControllerClose(pad->second.controller);
        m_pads.erase(pad);
        Changed(out);
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto pad = m_pads.find(event.cbutton.which); pad != m_pads.end()) {
        pad->second.Button(event.cbutton.button, event.cbutton.state == SDL_PRESSED);
        Changed(out);
      }
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (const auto pad = m_pads.find(event.caxis.which); pad != m_pads.end()) {
        pad->second.Axis(event.caxis.axis, event.caxis.value);
        Changed(out);
      }
      return;
    default: return;
  }
}

void GamePads::Changed(std::vector<KeyAction>& out) {
  std::uint32_t buttons = 0;
  double x = 0.0, y = 0.0;
  for (const auto& [id, pad] : m_pads) {
    buttons |= pad.buttons;
    if (std::abs(pad.x) > std::abs(x)) x = pad.x;
    if (std::abs(pad.y) > std::abs(y)) y = pad.y;
  }
  PadInput::Changes changes;
  m_input.Update(buttons, x, y, changes);
  Keys(changes, out);
}

void GamePads::ReadingLine(bool reading, std::vector<KeyAction>& out) {
  PadInput::Changes changes;
  m_input.ReadingLine(reading, changes);
  Keys(changes, out);
}

void GamePads::ReleaseAll(std::vector<KeyAction>& out) {
  PadInput::Changes changes;
  m_input.ReleaseAll(changes);
  Keys(changes, out);
}

void GamePads::Keys(const PadInput::Changes& changes, std::vector<KeyAction>& out) {
  for (const PadInput::KeyEvent& e : changes.Events()) {
    if (e.down) {
      out.push_back({KeyAction::Kind::Press, kNote, e.stroke.key, e.stroke.bytes, false});
    } else {
      out.push_back({KeyAction::Kind::Release, {}, e.stroke.key, {}, false});
    }
  }
}

}  // namespace zef
