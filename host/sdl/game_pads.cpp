#include "host/sdl/game_pads.h"

#include <optional>
#include <set>

#include "console/pc_keys.h"
#include "host/live/key_places.h"
#include "host/live/pad_buttons.h"

namespace zef {

void GamePads::Pad::Button(int sdlButton, bool down) {
  for (const PadButton& button : PadButtons()) {
    if (button.sdlButton != sdlButton) continue;
    const std::uint32_t bit = 1U << button.standardIndex;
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
  for (const PadButton& button : PadButtons()) {
    pad.Button(button.sdlButton,
               SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button.sdlButton)) != 0);
  }
  for (const SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY}) {
    pad.Axis(axis, SDL_GameControllerGetAxis(controller, axis));
  }
  Hold(out);
}

void GamePads::Handle(const SDL_Event& event, std::vector<KeyAction>& out) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Added(event.cdevice.which, out); return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto pad = m_pads.find(event.cdevice.which); pad != m_pads.end()) {
        SDL_GameControllerClose(pad->second.controller);
        m_pads.erase(pad);
        Hold(out);
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto pad = m_pads.find(event.cbutton.which); pad != m_pads.end()) {
        pad->second.Button(event.cbutton.button, event.cbutton.state == SDL_PRESSED);
        Hold(out);
      }
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (const auto pad = m_pads.find(event.caxis.which); pad != m_pads.end()) {
        pad->second.Axis(event.caxis.axis, event.caxis.value);
        Hold(out);
      }
      return;
    default: return;
  }
}

void GamePads::Hold(std::vector<KeyAction>& out) {
  std::set<std::string_view> wanted;
  for (const auto& [id, pad] : m_pads) wanted.merge(PadKeysHeld(pad.buttons, pad.x, pad.y));
  for (auto held = m_held.begin(); held != m_held.end();) {
    if (wanted.contains(held->first)) {
      ++held;
      continue;
    }
    out.push_back({KeyAction::Kind::Release, {}, held->second, {}, false});
    held = m_held.erase(held);
  }
  for (std::string_view code : wanted) {
    if (m_held.contains(code)) continue;
    const KeyPlace* place = FindKeyPlaceByCode(code);
    if (place == nullptr) continue;
    const std::optional<KeyStroke> stroke = KeyStrokeByName(place->name);
    if (!stroke) continue;
    m_held.emplace(code, stroke->key);
    out.push_back({KeyAction::Kind::Press, "game controller", stroke->key, stroke->bytes, false});
  }
}

}  // namespace zef
