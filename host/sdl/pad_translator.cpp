/*
 * Turns controller buttons and the left stick into PC key presses and releases. Button, Axis and
 * Removed change one button mask and one stick position shared by the controllers, then Update
 * compares the keys these ask for with m_held and appends only the differences. m_open owns the
 * SDL handles, one for each instance id.
 */
#include "host/sdl/pad_translator.h"

#include <SDL.h>

#include <string>

#include "console/pc_keys.h"
#include "host/live/key_places.h"
#include "host/live/pad_buttons.h"

namespace zef {

PadTranslator::PadTranslator() : m_initialised(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
  if (!m_initialised) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Added(i);
}

PadTranslator::~PadTranslator() {
  for (const auto& [id, controller] : m_open) SDL_GameControllerClose(controller);
  if (m_initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void PadTranslator::Added(int deviceIndex) {
  if (!m_initialised || !SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // A controller the constructor opened can be announced again as added. SDL counts opens, so this
  // close gives back the extra one and the handle in m_open stays usable.
  if (!m_open.emplace(id, controller).second) SDL_GameControllerClose(controller);
}

void PadTranslator::Removed(SDL_JoystickID id, std::vector<KeyAction>& out) {
  if (const auto open = m_open.find(id); open != m_open.end()) {
    SDL_GameControllerClose(open->second);
    m_open.erase(open);
  }
  m_buttons = 0;
  m_x = m_y = 0.0;
  Update(out);
}

void PadTranslator::Button(std::uint8_t sdlButton, bool down, std::vector<KeyAction>& out) {
  for (const PadButton& button : PadButtons()) {
    if (button.sdlButton != sdlButton) continue;
    const std::uint32_t bit = 1U << button.standardIndex;
    m_buttons = down ? (m_buttons | bit) : (m_buttons & ~bit);
  }
  Update(out);
}

void PadTranslator::Axis(std::uint8_t sdlAxis, std::int16_t value, std::vector<KeyAction>& out) {
  if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTX) m_x = value / 32767.0;
  if (sdlAxis == SDL_CONTROLLER_AXIS_LEFTY) m_y = value / 32767.0;
  Update(out);
}

void PadTranslator::Update(std::vector<KeyAction>& out) {
  // Being a set, it asks for one Up key when d-pad and stick both point up, and that key stays
  // down until both let go.
  const std::set<std::string_view> wanted = PadKeysHeld(m_buttons, m_x, m_y);
  for (auto held = m_held.begin(); held != m_held.end();) {
    if (wanted.contains(held->first)) {
      ++held;
      continue;
    }
    // The lookup finds its place: a code enters m_held below only after the same lookup succeeded.
    out.push_back({KeyAction::Kind::Release, std::string(FindKeyPlaceByCode(held->first)->name), {}, held->second, {},
                   false});
    held = m_held.erase(held);
  }
  for (std::string_view code : wanted) {
    const KeyPlace* place = FindKeyPlaceByCode(code);
    if (m_held.contains(code) || place == nullptr) continue;
    const std::string name(place->name);
    const std::optional<KeyStroke> stroke = KeyStrokeByName(name);
    if (!stroke) continue;
    // m_held keeps the string_view and not the text, so the codes must outlive this call.
    m_held[code] = stroke->key;
    out.push_back({KeyAction::Kind::Press, name, "game controller", stroke->key, stroke->bytes, false});
  }
}

}  // namespace zef
