/*
 * Turns lines of text into changes on one SDL virtual joystick. A detached thread runs Play, which
 * alone holds the joystick handle: Plug creates it, Unplug closes it, and buttons and axes can be
 * set only between the two.
 */
#include "pad_commands.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace zef::testing {

namespace {

SDL_Joystick* Plug() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
}

// The instance ID is read before the close, while the handle is still valid. Detaching needs a
// device index, which can shift as devices come and go, so it is looked up again by ID.
void Unplug(SDL_Joystick* joystick) {
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  SDL_JoystickClose(joystick);
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
  }
}

void Play(const std::string& path) {
  std::ifstream commands(path);
  SDL_Joystick* joystick = nullptr;
  for (std::string line; std::getline(commands, line);) {
    std::istringstream words(line);
    std::string command, name;
    int value = 0;
    // Words a command lacks leave `name` empty and `value` 0, so `plug` parses as well as `axis
    // lefty -30000`.
    words >> command >> name >> value;
    bool done = true;
    if (command == "plug" && joystick == nullptr) {
      done = (joystick = Plug()) != nullptr;
    } else if (command == "unplug" && joystick != nullptr) {
      Unplug(joystick);
      joystick = nullptr;
    } else if ((command == "press" || command == "release") && joystick != nullptr) {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
      // The controller enum value doubles as the joystick's button number, since Plug asks for one
      // button per enum value.
      done = button != SDL_CONTROLLER_BUTTON_INVALID &&
             SDL_JoystickSetVirtualButton(joystick, button, command == "press" ? SDL_PRESSED : SDL_RELEASED) == 0;
    } else if (command == "axis" && joystick != nullptr) {
      const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
      done = axis != SDL_CONTROLLER_AXIS_INVALID &&
             SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value)) == 0;
    } else {
      // Also reached by a second `plug`, or by other commands with nothing plugged in; the loop
      // reports it and reads on.
      done = false;
    }
    if (!done) std::cerr << "zef_window_probe: pad command failed: " << line << " (" << SDL_GetError() << ")\n";
  }
}

}  // namespace

void StartPadCommands(const std::string& path) {
  std::thread([path] {
    // SIGINT and SIGTERM are the window's thread's to take.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    Play(path);
  }).detach();
}

}  // namespace zef::testing
