// Game controllers in the window, played on SDL's virtual controllers into the keyboard core as the
// window wires them: the pad table's keys pressed and released as the buttons and the stick move, one
// key for the d-pad and the stick together, the keys let go when a controller is unplugged or the
// window loses the focus, the on-screen keyboard while the program reads a line, and SDL reading the
// controllers only when the window asks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/pc_keys.h"
#include "host/live/keyboard_core.h"
#include "host/sdl/game_pads.h"

namespace zef {
namespace {

using Kind = InputEvent::Kind;

// A controller of SDL's own making, plugged in at once, whose buttons and axes the test sets; SDL maps
// its buttons and axes in the order of its game controller numbering.
class VirtualPad {
 public:
  explicit VirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) m_joystick = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool ok() const { return m_joystick != nullptr; }
  VirtualPad& Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(m_joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    return *this;
  }
  VirtualPad& Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(m_joystick, axis, value);
    return *this;
  }
  void Unplug() {
    if (m_joystick == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    }
  }

 private:
  SDL_Joystick* m_joystick = nullptr;
};

// The window's keyboard core, while its program runs.
KeyboardCore Running() {
  KeyboardCore keys({});
  keys.ProgramBegan(false);
  return keys;
}

// What the window does at a wake-up: SDL reads the controllers, and their events go to the pads and
// from there to the keyboard core.
std::vector<KeyAction> Read(GamePads& pads, KeyboardCore& keys) {
  pads.Update();
  std::vector<KeyAction> out;
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    if (pads.Handle(event)) keys.TakePads(pads.State(), out);
  }
  return out;
}

class GamePadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<std::unique_ptr<GamePads>> pads = GamePads::Open();
    ASSERT_TRUE(pads) << pads.Error();
    m_pads = std::move(*pads);
  }

  VirtualPad& Plug(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    m_plugged.push_back(std::make_unique<VirtualPad>(type));
    EXPECT_TRUE(m_plugged.back()->ok()) << SDL_GetError();
    return *m_plugged.back();
  }
  std::vector<KeyAction> Read() { return zef::Read(*m_pads, m_keys); }
  // A pad whose A, pressed while the program reads a line, brought the on-screen keyboard up; A is
  // still held.
  VirtualPad& KeyboardBroughtUp() {
    VirtualPad& pad = Plug();
    Read();
    std::vector<KeyAction> none;
    m_keys.ReadingLine(true, none);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Read();
    return pad;
  }
  // The on-screen keyboard while a pad player types on it; nothing otherwise.
  const PadKeyboard* Keyboard() const {
    return m_keys.Pads().KeyboardShown() ? &m_keys.Pads().Keyboard() : nullptr;
  }

  // The window's, while its program runs.
  KeyboardCore m_keys = Running();
  // Unplugged before the subsystem stops with the pads.
  std::unique_ptr<GamePads> m_pads;
  std::vector<std::unique_ptr<VirtualPad>> m_plugged;
};

// One action: a press of the key `name` as the keyboard's would be, or its release.
void ExpectKey(const std::vector<KeyAction>& actions, Kind kind, const std::string& name) {
  ASSERT_EQ(actions.size(), 1U) << name;
  const std::optional<InputEvent> stroke = KeyStrokeByName(name);
  ASSERT_TRUE(stroke) << name;
  EXPECT_EQ(actions[0].kind, KeyAction::Kind::Key) << name;
  EXPECT_EQ(actions[0].event.kind, kind) << name;
  EXPECT_EQ(actions[0].event.key, stroke->key) << name;
  EXPECT_FALSE(actions[0].modifierOnly) << name;
  if (kind == Kind::KeyPress) {
    EXPECT_EQ(actions[0].event.bytes, stroke->bytes) << name;
    EXPECT_EQ(actions[0].note, "game controller") << name;
  }
}

// Left to itself SDL would read them at every look at its events, and poll for events while waiting.
TEST_F(GamePadsTest, SdlReadsTheControllersOnlyWhenAsked) {
  VirtualPad& pad = Plug();
  Read();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  SDL_PumpEvents();
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONUP), 0);
  ExpectKey(Read(), Kind::KeyPress, "Space");
}

TEST_F(GamePadsTest, TheButtonsAreTheirKeysHeldAsLongAsTheyAre) {
  struct Case {
    SDL_GameControllerButton button;
    const char* name;
  };
  VirtualPad& pad = Plug();
  EXPECT_TRUE(Read().empty());
  EXPECT_TRUE(m_pads->AnyOpen());
  for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_A, "Space"}, Case{SDL_CONTROLLER_BUTTON_START, "Enter"},
                        Case{SDL_CONTROLLER_BUTTON_B, "Esc"}, Case{SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
                        Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"}, Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
                        Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"}}) {
    pad.Button(c.button, true);
    ExpectKey(Read(), Kind::KeyPress, c.name);
    EXPECT_TRUE(Read().empty()) << c.name << " held is pressed once";
    pad.Button(c.button, false);
    ExpectKey(Read(), Kind::KeyRelease, c.name);
  }
  // Buttons the game has no key for.
  for (SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_BACK,
                                          SDL_CONTROLLER_BUTTON_LEFTSHOULDER}) {
    pad.Button(button, true);
    EXPECT_TRUE(Read().empty()) << button;
  }
}

TEST_F(GamePadsTest, TheLeftStickPastHalfWayHoldsAnArrow) {
  struct Case {
    SDL_GameControllerAxis axis;
    Sint16 value;
    const char* name;  // nothing: inside the dead zone, or not the left stick
  };
  VirtualPad& pad = Plug();
  Read();
  for (const Case& c :
       {Case{SDL_CONTROLLER_AXIS_LEFTX, -20000, "Left"}, Case{SDL_CONTROLLER_AXIS_LEFTX, 32767, "Right"},
        Case{SDL_CONTROLLER_AXIS_LEFTY, -32768, "Up"}, Case{SDL_CONTROLLER_AXIS_LEFTY, 17000, "Down"},
        Case{SDL_CONTROLLER_AXIS_LEFTX, -15000, nullptr}, Case{SDL_CONTROLLER_AXIS_LEFTY, 12000, nullptr},
        Case{SDL_CONTROLLER_AXIS_RIGHTX, -32768, nullptr}, Case{SDL_CONTROLLER_AXIS_RIGHTY, 32767, nullptr}}) {
    pad.Axis(c.axis, c.value);
    const std::vector<KeyAction> pushed = Read();
    pad.Axis(c.axis, 0);
    const std::vector<KeyAction> back = Read();
    if (c.name == nullptr) {
      EXPECT_TRUE(pushed.empty()) << "axis " << c.axis << " at " << c.value;
      EXPECT_TRUE(back.empty()) << "axis " << c.axis << " at " << c.value;
      continue;
    }
    ExpectKey(pushed, Kind::KeyPress, c.name);
    ExpectKey(back, Kind::KeyRelease, c.name);
  }
}

TEST_F(GamePadsTest, APressAndReleaseBetweenTwoReadsAreBothPassedOn) {
  VirtualPad& pad = Plug();
  Read();
  // SDL keeps what a controller did between two reads as events in its queue: the window takes them in order.
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  SDL_GameControllerUpdate();
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  const std::vector<KeyAction> tap = Read();
  ASSERT_EQ(tap.size(), 2U);
  ExpectKey({tap[0]}, Kind::KeyPress, "Space");
  ExpectKey({tap[1]}, Kind::KeyRelease, "Space");
}

TEST_F(GamePadsTest, TheDpadAndTheStickHoldOneKey) {
  VirtualPad& pad = Plug();
  Read();
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  ExpectKey(Read(), Kind::KeyPress, "Up");
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_TRUE(Read().empty()) << "the stick holds Up already";
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -8000);
  EXPECT_TRUE(Read().empty()) << "the d-pad still holds Up";
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  ExpectKey(Read(), Kind::KeyRelease, "Up");
}

TEST_F(GamePadsTest, TwoControllersHoldAKeyUntilBothLetGo) {
  VirtualPad& first = Plug();
  VirtualPad& second = Plug();
  first.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  second.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  ExpectKey(Read(), Kind::KeyPress, "Left");
  first.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_TRUE(Read().empty());
  second.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  ExpectKey(Read(), Kind::KeyRelease, "Left");
}

TEST_F(GamePadsTest, AControllerUnpluggedLetsGoOfWhatItHeld) {
  VirtualPad& pad = Plug();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true).Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  ASSERT_EQ(Read().size(), 2U);
  pad.Unplug();
  std::vector<KeyAction> released = Read();
  ASSERT_EQ(released.size(), 2U);
  std::set<std::uint16_t> keys;
  for (const KeyAction& action : released) {
    EXPECT_EQ(action.event.kind, Kind::KeyRelease);
    keys.insert(action.event.key);
  }
  EXPECT_EQ(keys, (std::set<std::uint16_t>{KeyStrokeByName("Right")->key, KeyStrokeByName("Space")->key}));
  EXPECT_FALSE(m_pads->AnyOpen());
  EXPECT_TRUE(Read().empty());
}

TEST_F(GamePadsTest, AControllerPluggedInLaterIsOpenedAtTheNextRead) {
  EXPECT_TRUE(Read().empty());
  EXPECT_FALSE(m_pads->AnyOpen());
  VirtualPad& pad = Plug();
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  ExpectKey(Read(), Kind::KeyPress, "Enter");
  EXPECT_TRUE(m_pads->AnyOpen());
}

TEST(GamePads, AControllerPluggedInBeforeTheStartIsOpenedWithWhatItHolds) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->ok()) << SDL_GetError();
  pad->Button(SDL_CONTROLLER_BUTTON_START, true);
  Result<std::unique_ptr<GamePads>> pads = GamePads::Open();
  ASSERT_TRUE(pads) << pads.Error();
  KeyboardCore keys = Running();
  ExpectKey(Read(**pads, keys), Kind::KeyPress, "Enter");
  EXPECT_TRUE((*pads)->AnyOpen());
  pad.reset();
  pads->reset();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// What the on-screen keyboard typed, as the bytes its presses put into the buffer, each press let go
// at once.
std::string Typed(const std::vector<KeyAction>& actions) {
  std::string typed;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const InputEvent& event = actions[i].event;
    if (event.kind != Kind::KeyPress) continue;
    EXPECT_EQ(actions[i].note, "game controller");
    EXPECT_TRUE(i + 1 < actions.size() && actions[i + 1].event.kind == Kind::KeyRelease &&
                actions[i + 1].event.key == event.key)
        << "typed " << event.bytes << " is let go at once";
    typed += event.bytes;
  }
  return typed;
}

TEST_F(GamePadsTest, AtALineAPadPlayerTypesOnTheOnScreenKeyboard) {
  VirtualPad& pad = Plug();
  Read();
  std::vector<KeyAction> none;
  m_keys.ReadingLine(true, none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(Keyboard(), nullptr) << "not until a pad's button is pressed";
  auto tap = [&](SDL_GameControllerButton button) {
    pad.Button(button, true);
    std::vector<KeyAction> actions = Read();
    pad.Button(button, false);
    const std::vector<KeyAction> up = Read();
    actions.insert(actions.end(), up.begin(), up.end());
    return actions;
  };
  EXPECT_EQ(Typed(tap(SDL_CONTROLLER_BUTTON_A)), "") << "the first press brings the keyboard up";
  ASSERT_NE(Keyboard(), nullptr);
  std::string typed;
  for (SDL_GameControllerButton button :
       {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START}) {
    typed += Typed(tap(button));
  }
  EXPECT_EQ(typed, "1Qq \b\r");
  EXPECT_EQ(Keyboard()->Selected(), 10) << "the d-pad moved the highlight to the Q";
  m_keys.ReadingLine(false, none);
  EXPECT_EQ(Keyboard(), nullptr) << "gone with the line";
}

TEST_F(GamePadsTest, TheStickMovesTheHighlight) {
  VirtualPad& pad = KeyboardBroughtUp();
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  Read();
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  EXPECT_TRUE(Read().empty());
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Read();
  ASSERT_NE(Keyboard(), nullptr);
  EXPECT_EQ(Keyboard()->Selected(), 1);
}

TEST_F(GamePadsTest, AKeyOfTheKeyboardPutsThePadKeyboardAway) {
  KeyboardBroughtUp();
  std::vector<KeyAction> none;
  ASSERT_NE(Keyboard(), nullptr);
  m_keys.Take({.place = SDL_SCANCODE_A, .text = "a"}, none);
  EXPECT_EQ(Keyboard(), nullptr);
}

TEST_F(GamePadsTest, AKeyHeldWhenALineBeginsIsLetGoAndDoesNothingUntilPressedAgain) {
  VirtualPad& pad = Plug();
  Read();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  ExpectKey(Read(), Kind::KeyPress, "Left");
  std::vector<KeyAction> actions;
  m_keys.ReadingLine(true, actions);
  ExpectKey(actions, Kind::KeyRelease, "Left");
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_TRUE(Read().empty());
  EXPECT_EQ(Keyboard()->Selected(), 0) << "the held d-pad moved nothing";
}

TEST_F(GamePadsTest, LosingTheFocusLetsGoOfTheKeysHeld) {
  VirtualPad& pad = Plug();
  Read();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  ExpectKey(Read(), Kind::KeyPress, "Space");
  EXPECT_TRUE(m_keys.Pads().HoldsKeys());
  std::vector<KeyAction> actions;
  m_keys.FocusLost(actions);
  ExpectKey(actions, Kind::KeyRelease, "Space");
  EXPECT_FALSE(m_keys.Pads().HoldsKeys());
  // A, still down, does nothing until let go.
  pad.Button(SDL_CONTROLLER_BUTTON_B, true);
  ExpectKey(Read(), Kind::KeyPress, "Esc");
}

TEST_F(GamePadsTest, AJoystickThatIsNoGameControllerIsLeftAlone) {
  VirtualPad& stick = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK);
  stick.Button(SDL_CONTROLLER_BUTTON_A, true).Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_TRUE(Read().empty());
  EXPECT_FALSE(m_pads->AnyOpen());
}

}  // namespace
}  // namespace zef
