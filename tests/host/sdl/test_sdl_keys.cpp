// The window's keys: SDL's key and text events through the window's adapter into the keyboard core.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "host/live/key_cases.h"
#include "host/live/pc_press.h"
#include "host/sdl/sdl_keys.h"
#include "host/web/web_codes.h"

namespace zef {
namespace {

using key_cases::ExpectKey;
using key_cases::Key;

// SDL's events for the keys of the table, as the window takes them (window_loop.cpp), while its
// program runs: each batch of events ends with a flush.
class SdlKeyboard final : public key_cases::Keyboard {
 public:
  SdlKeyboard() { m_keys.ProgramBegan(false); }
  bool InBrowser() const override { return false; }
  void Down(const Key& key, bool repeat = false) override {
    std::uint16_t mod = KMOD_NONE;
    if (key.shift) mod |= KMOD_LSHIFT;
    if (key.ctrl) mod |= KMOD_LCTRL;
    if (key.alt) mod |= KMOD_LALT;
    if (key.numLock) mod |= KMOD_NUM;
    // Text with no key of its own comes alone.
    if (*key.code != '\0' || key.text == nullptr) KeyDown(UsageOfCode(key.code), key.label, mod, repeat);
    if (key.text != nullptr) Text(key.text);
  }
  void Up(const Key& key) override {
    if (*key.code == '\0') return;
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(UsageOfCode(key.code));
    Send(event);
  }
  void LoseFocus() override {
    m_sdl.Flush(m_keys, m_out);
    m_keys.FocusLost(m_out);
  }
  std::vector<KeyAction> Take() override {
    m_sdl.Flush(m_keys, m_out);
    return std::exchange(m_out, {});
  }

  void KeyDown(int scancode, char32_t keycode, std::uint16_t mod, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = static_cast<SDL_Keycode>(keycode);
    event.key.keysym.mod = mod;
    Send(event);
  }
  void Text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    Send(event);
  }

 private:
  void Send(const SDL_Event& event) { EXPECT_TRUE(m_sdl.Handle(event, m_keys, m_out)); }

  SdlKeys m_sdl;
  KeyboardCore m_keys{{}};
  std::vector<KeyAction> m_out;
};

ZEF_KEY_TABLE_TESTS(Window, SdlKeyboard);

// The right Alt key is AltGr on many layouts: its text is what was typed, unless it is the key's own
// letter, which makes Alt and that letter; with no text it is Alt and the letter too.
TEST(SdlKeys, AltGrTypesItsTextAndTheRightAltWithALetterIsAlt) {
  struct Case {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    const char* text;  // nullptr: none came
    const char* name;
    const char* note;
  };
  for (const Case& c : {Case{"AltGr Q types @", SDL_SCANCODE_Q, SDLK_q, "@", "@", ""},
                        Case{"the right Alt and X", SDL_SCANCODE_X, SDLK_x, "x", "Alt+x", ""},
                        Case{"the right Alt and X, no text", SDL_SCANCODE_X, SDLK_x, nullptr, "Alt+x", ""},
                        Case{"AltGr E types the euro sign", SDL_SCANCODE_E, SDLK_e, "\xE2\x82\xAC", "Shift", "U+20AC"}}) {
    SdlKeyboard k;
    k.KeyDown(c.scancode, static_cast<char32_t>(c.keycode), KMOD_RALT);
    if (c.text != nullptr) k.Text(c.text);
    const std::vector<KeyAction> out = k.Take();
    ASSERT_EQ(out.size(), 1U) << c.what;
    ExpectKey(out[0], InputEvent::Kind::KeyPress, c.name);
    EXPECT_EQ(out[0].note, c.note) << c.what;
  }
}

TEST(SdlKeys, TextWithNoKeyIsTypedKeyByKeyAndTextBeyondAKeysCharacterToo) {
  SdlKeyboard k;
  k.Text("ok");
  // A compose sequence: the key that ended it types the first character.
  k.KeyDown(SDL_SCANCODE_APOSTROPHE, '\'', KMOD_NONE);
  k.Text("\xC3\xA9!");
  const std::vector<KeyAction> out = k.Take();
  ASSERT_EQ(out.size(), 7U);
  ExpectKey(out[0], InputEvent::Kind::KeyPress, "o");
  ExpectKey(out[1], InputEvent::Kind::KeyRelease, "o");
  ExpectKey(out[2], InputEvent::Kind::KeyPress, "k");
  ExpectKey(out[3], InputEvent::Kind::KeyRelease, "k");
  ExpectKey(out[4], InputEvent::Kind::KeyPress, "\xC3\xA9");
  ExpectKey(out[5], InputEvent::Kind::KeyPress, "!");
  ExpectKey(out[6], InputEvent::Kind::KeyRelease, "!");
}

TEST(SdlKeys, OtherEventsAreNotTheKeyboards) {
  SdlKeys sdl;
  KeyboardCore keys{{}};
  std::vector<KeyAction> out;
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  EXPECT_FALSE(sdl.Handle(event, keys, out));
  EXPECT_TRUE(out.empty());
}

// The PC key table names keys by numbers that SDL must agree with, as the web's names of them do.
TEST(SharedTables, SdlScanCodesAreTheHidUsagesOfTheKeyTable) {
  EXPECT_EQ(NamedKeyAt(SDL_SCANCODE_RETURN)->name, "Enter");
  EXPECT_EQ(NamedKeyAt(SDL_SCANCODE_UP)->name, "Up");
  EXPECT_EQ(NamedKeyAt(SDL_SCANCODE_KP_ENTER)->name, "KpEnter");
  EXPECT_EQ(NamedKeyAt(SDL_SCANCODE_KP_PERIOD)->name, "KpPeriod");
  EXPECT_EQ(NamedKeyAt(SDL_SCANCODE_RALT)->name, "Alt");
  EXPECT_EQ(NamedKeyAt(SDL_SCANCODE_F12)->name, "F12");
  EXPECT_EQ(LetterOrDigitAt(SDL_SCANCODE_Q), 'q');
  EXPECT_EQ(LetterOrDigitAt(SDL_SCANCODE_0), '0');
  for (const auto& [code, scancode] :
       {std::pair{"Minus", SDL_SCANCODE_MINUS}, std::pair{"Backquote", SDL_SCANCODE_GRAVE},
        std::pair{"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH}, std::pair{"F11", SDL_SCANCODE_F11},
        std::pair{"Pause", SDL_SCANCODE_PAUSE}, std::pair{"NumpadAdd", SDL_SCANCODE_KP_PLUS},
        std::pair{"MetaLeft", SDL_SCANCODE_LGUI}, std::pair{"F13", SDL_SCANCODE_F13},
        std::pair{"AudioVolumeUp", SDL_SCANCODE_VOLUMEUP}, std::pair{"KeyZ", SDL_SCANCODE_Z}}) {
    EXPECT_EQ(UsageOfCode(code), scancode) << code;
  }
}

}  // namespace
}  // namespace zef
