/*
 * Feeds keyboard events in the order a window would deliver them to a KeyTranslator and checks the
 * list of actions that comes out. A key down and the text that follows it are two events but one
 * press, so the steps go down, text, up, and a flush ends the batch. The small Keyboard driver
 * keeps one translator and one growing list, which lets a test check state carried between events,
 * such as a pause or keys still held. Expected keys and bytes are also looked up in the PC key
 * table that scripts use, so that the window and a script mean the same key by one name.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/pc_keys.h"
#include "host/live/key_places.h"
#include "host/sdl/key_translator.h"

namespace zef {
namespace {

using Kind = KeyAction::Kind;

// A few steps of the window's keyboard events.
struct Keyboard {
  // Holds the state between steps, so a test that needs no key down and no pause begins with a new
  // Keyboard.
  KeyTranslator keys;
  std::vector<KeyAction> out;

  // The steps return the Keyboard itself, so that a test reads as one chain of events. A test
  // leaves out the keycode where the scancode or the text is enough to decide the result.
  Keyboard& Down(SDL_Scancode scancode, SDL_Keycode keycode = SDLK_UNKNOWN, std::uint16_t mod = KMOD_NONE) {
    keys.KeyDown(scancode, keycode, mod, false, out);
    return *this;
  }
  // The true is the repeat flag; otherwise this is the same call as Down.
  Keyboard& Repeat(SDL_Scancode scancode) {
    keys.KeyDown(scancode, SDLK_UNKNOWN, KMOD_NONE, true, out);
    return *this;
  }
  Keyboard& Up(SDL_Scancode scancode) {
    keys.KeyUp(scancode, out);
    return *this;
  }
  Keyboard& Text(const char* utf8) {
    keys.Text(utf8, out);
    return *this;
  }
  // A key down may still be waiting for its text, so the list is complete only after the flush.
  // The result refers to `out` itself, not to a copy: it lives as long as the Keyboard, and later
  // steps add to it.
  std::vector<KeyAction>& Done() {
    keys.Flush(out);
    return out;
  }
};

// A press of the key a script names `name`, which queues `bytes`.
void ExpectPress(const KeyAction& action, const std::string& name, const std::string& bytes) {
  // The bytes are compared twice, with the test's own literal and with the key table, so a wrong
  // table entry cannot pass by agreeing with the translator. The ASSERT leaves only this helper;
  // the calling test goes on.
  EXPECT_EQ(action.kind, Kind::Press);
  EXPECT_EQ(action.bytes, bytes) << name;
  const std::optional<KeyStroke> stroke = KeyStrokeByName(name);
  ASSERT_TRUE(stroke) << name;
  EXPECT_EQ(stroke->key, action.key) << name;
  EXPECT_EQ(stroke->bytes, action.bytes) << name;
}

// The release has no text to go by, yet must carry the key number of its press, 0x1E here, or the
// PC would see the key stay down.
TEST(KeyTranslator, ACharacterComesFromTheTextAndGoesUpWithItsKey) {
  Keyboard k;
  const auto& out = k.Down(SDL_SCANCODE_A, SDLK_a).Text("a").Up(SDL_SCANCODE_A).Done();
  ASSERT_EQ(out.size(), 2U);
  ExpectPress(out[0], "a", "a");
  EXPECT_EQ(out[0].key, 0x1E);
  EXPECT_EQ(out[1].kind, Kind::Release);
  EXPECT_EQ(out[1].key, 0x1E);
}

TEST(KeyTranslator, TheLayoutDecidesTheCharacter) {
  // The key where a US keyboard has "y" types "z" on a German one.
  Keyboard k;
  // ExpectPress looks up the key of "z", so the key number, too, follows the character typed and
  // not the place of the key pressed.
  const auto& out = k.Down(SDL_SCANCODE_Y, SDLK_z).Text("z").Done();
  ASSERT_EQ(out.size(), 1U);
  ExpectPress(out[0], "z", "z");
}

TEST(KeyTranslator, CharactersBecomeCodePage437) {
  Keyboard k;
  // The two UTF-8 bytes C3 A9 become the single byte 82. No keycode is given, so the character can
  // come only from the text.
  const auto& out = k.Down(SDL_SCANCODE_APOSTROPHE).Text("\xC3\xA9").Done();  // é
  ASSERT_EQ(out.size(), 1U);
  ExpectPress(out[0], "\xC3\xA9", "\x82");
}

TEST(KeyTranslator, ACharacterCodePage437CannotShowIsAPressOfNothing) {
  Keyboard k;
  // The key still goes down for the PC, but with no bytes to queue; the note keeps the character
  // that was lost, by its code point.
  const auto& out = k.Down(SDL_SCANCODE_E, SDLK_e, KMOD_RALT).Text("\xE2\x82\xAC").Done();  // €
  ASSERT_EQ(out.size(), 1U);
  EXPECT_EQ(out[0].kind, Kind::Press);
  EXPECT_EQ(out[0].bytes, "");
  EXPECT_EQ(out[0].note, "U+20AC");
}

struct NamedCase {
  const char* what;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  std::uint16_t mod;
  const char* text;  // what the text input sends after it, if anything
  const char* name;
  // A std::string because the arrow and function keys queue a zero byte first: "\0H"s is two bytes
  // long, while a plain C string would end before the first.
  std::string bytes;
};

class NamedKeys : public ::testing::TestWithParam<NamedCase> {};

// No key up is sent, so exactly one action may come out: a case whose key down and text both made
// a press would fail on the count.
TEST_P(NamedKeys, GoByThePcKeyTable) {
  const NamedCase& c = GetParam();
  Keyboard k;
  k.Down(c.scancode, c.keycode, c.mod);
  if (c.text != nullptr) k.Text(c.text);
  const auto& out = k.Done();
  ASSERT_EQ(out.size(), 1U) << c.what;
  ExpectPress(out[0], c.name, c.bytes);
}

using std::string_literals::operator""s;

// Several rows differ only in the modifiers or the text. Keypad 8 is Kp8 without Num Lock and the
// character 8 with it. Right Alt on X with the text "x" is Alt+x, but on Q with the text "@" it is
// the plain character @, since the layout made another character of it. Ctrl rows have no text, so
// their byte has to come from the key: Ctrl+c gives 03, with Shift or without.
INSTANTIATE_TEST_SUITE_P(
    Keys, NamedKeys,
    ::testing::Values(NamedCase{"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, nullptr, "Enter", "\r"},
                      NamedCase{"esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, nullptr, "Esc", "\x1b"},
                      NamedCase{"backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, nullptr, "Backspace", "\b"},
                      NamedCase{"tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, nullptr, "Tab", "\t"},
                      NamedCase{"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, " ", "Space", " "},
                      NamedCase{"up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, nullptr, "Up", "\0H"s},
                      NamedCase{"left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, nullptr, "Left", "\0K"s},
                      NamedCase{"ctrl left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, nullptr, "Ctrl+Left", "\0s"s},
                      NamedCase{"ctrl end", SDL_SCANCODE_END, SDLK_END, KMOD_RCTRL, nullptr, "Ctrl+End", "\0u"s},
                      NamedCase{"del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, nullptr, "Del", "\0S"s},
                      NamedCase{"ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, nullptr, "Ins", "\0R"s},
                      NamedCase{"f1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, nullptr, "F1", "\0;"s},
                      NamedCase{"f10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, nullptr, "F10", "\0D"s},
                      NamedCase{"keypad up", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, nullptr, "Kp8", "\0H"s},
                      NamedCase{"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, nullptr, "KpEnter", "\r"},
                      NamedCase{"keypad digit", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8", "8", "8"},
                      NamedCase{"ctrl c", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, nullptr, "Ctrl+c", "\x03"},
                      NamedCase{"ctrl shift c", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, nullptr, "Ctrl+c", "\x03"},
                      NamedCase{"alt x", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, "x", "Alt+x", "\0-"s},
                      NamedCase{"alt 1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, "1", "Alt+1", "\0x"s},
                      NamedCase{"right alt x", SDL_SCANCODE_X, SDLK_x, KMOD_RALT, "x", "Alt+x", "\0-"s},
                      NamedCase{"altgr q", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@", "@", "@"},
                      NamedCase{"shift a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A", "A", "A"},
                      NamedCase{"hash", SDL_SCANCODE_3, SDLK_3, KMOD_LSHIFT, "#", "#", "#"}),
    [](const ::testing::TestParamInfo<NamedCase>& info) {
      // GoogleTest takes only letters, digits and underscores in a test's name, so "ctrl left"
      // becomes ctrl_left. Two rows may not share the same `what`.
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST(KeyTranslator, ShiftCtrlAndAltAloneArePressesOfNothing) {
  Keyboard k;
  const auto& out = k.Down(SDL_SCANCODE_LSHIFT).Down(SDL_SCANCODE_RCTRL).Down(SDL_SCANCODE_LALT).Done();
  ASSERT_EQ(out.size(), 3U);
  ExpectPress(out[0], "Shift", "");
  ExpectPress(out[1], "Ctrl", "");
  ExpectPress(out[2], "Alt", "");
  // The flag tells these presses from others with no bytes, such as a dead key's.
  for (const KeyAction& a : out) EXPECT_TRUE(a.modifierOnly);
}

TEST(KeyTranslator, TheDesktopsRepeatsAreDropped) {
  Keyboard k;
  // Each repeat brings its text again. That text must go as well: taken as text with no key, it
  // would be typed as further presses.
  const auto& out = k.Down(SDL_SCANCODE_A, SDLK_a).Text("a").Repeat(SDL_SCANCODE_A).Text("a").Repeat(SDL_SCANCODE_A)
                        .Text("a").Up(SDL_SCANCODE_A).Done();
  ASSERT_EQ(out.size(), 2U);
  EXPECT_EQ(out[0].kind, Kind::Press);
  EXPECT_EQ(out[1].kind, Kind::Release);
}

TEST(KeyTranslator, AKeyWhoseTextNeverComesIsStillAPress) {
  // A dead key: the accent waits for the next key.
  Keyboard k;
  // Without text the press is known only at the flush, and it has no bytes.
  const auto& out = k.Down(SDL_SCANCODE_GRAVE).Done();
  ASSERT_EQ(out.size(), 1U);
  EXPECT_EQ(out[0].kind, Kind::Press);
  EXPECT_EQ(out[0].bytes, "");
}

TEST(KeyTranslator, TextWithNoKeyIsTypedKeyByKey) {
  Keyboard k;
  // Two characters make four actions. No key up will follow such text, so each character is
  // released at once, before the next is pressed.
  const auto& out = k.Text("ok").Done();
  ASSERT_EQ(out.size(), 4U);
  ExpectPress(out[0], "o", "o");
  EXPECT_EQ(out[1].kind, Kind::Release);
  ExpectPress(out[2], "k", "k");
  EXPECT_EQ(out[3].kind, Kind::Release);
}

TEST(KeyTranslator, HostKeysNeverReachThePc) {
  Keyboard k;
  // Ten events make five actions: the key ups give nothing, since the PC never saw those keys go
  // down. Ctrl turns F11 and F12 into the speed keys, and Alt makes Enter the full-screen key.
  const auto& out = k.Down(SDL_SCANCODE_F11).Up(SDL_SCANCODE_F11)
                        .Down(SDL_SCANCODE_F12).Up(SDL_SCANCODE_F12)
                        .Down(SDL_SCANCODE_F11, SDLK_F11, KMOD_LCTRL).Up(SDL_SCANCODE_F11)
                        .Down(SDL_SCANCODE_F12, SDLK_F12, KMOD_RCTRL).Up(SDL_SCANCODE_F12)
                        .Down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT).Up(SDL_SCANCODE_RETURN)
                        .Done();
  const std::vector<Kind> kinds = {Kind::ToggleFullscreen, Kind::Screenshot, Kind::Slower, Kind::Faster,
                                   Kind::ToggleFullscreen};
  ASSERT_EQ(out.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(out[i].kind, kinds[i]) << i;
}

TEST(KeyTranslator, PauseHoldsThePcUntilTheNextKeyWhichIsSwallowed) {
  Keyboard k;
  k.Down(SDL_SCANCODE_PAUSE).Up(SDL_SCANCODE_PAUSE);
  EXPECT_TRUE(k.keys.Paused());
  // Shift does not end the pause; the next real key does, and neither it nor its release reach the PC.
  k.Down(SDL_SCANCODE_LSHIFT).Up(SDL_SCANCODE_LSHIFT).Down(SDL_SCANCODE_SPACE).Text(" ").Up(SDL_SCANCODE_SPACE);
  const auto& out = k.Done();
  EXPECT_FALSE(k.keys.Paused());
  // Pause, Shift down, Shift up and resume. The space bar's down, text and up leave only the
  // resume, and the up of the Pause key leaves nothing.
  ASSERT_EQ(out.size(), 4U);
  EXPECT_EQ(out[0].kind, Kind::Pause);
  EXPECT_EQ(out[1].kind, Kind::Press);
  EXPECT_EQ(out[1].key, KeyStrokeByName("Shift")->key);
  EXPECT_EQ(out[2].kind, Kind::Release);
  EXPECT_EQ(out[3].kind, Kind::Resume);
}

// Keys from a game controller: as they come, but a press while paused ends the pause as a key does.
TEST(KeyTranslator, ARelayedKeyReachesThePcAndEndsAPauseAsAKeyDoes) {
  const KeyAction press{Kind::Press, "game controller", KeyStrokeByName("Left")->key, KeyStrokeByName("Left")->bytes,
                        false};
  // A release needs only the key number; it queues no bytes.
  const KeyAction release{Kind::Release, {}, press.key, {}, false};
  Keyboard k;
  k.keys.Relay(press, k.out);
  k.keys.Relay(release, k.out);
  // The list is read without Done: a relayed key has its bytes already and waits for no text.
  ASSERT_EQ(k.out.size(), 2U);
  EXPECT_EQ(k.out[0].kind, Kind::Press);
  EXPECT_EQ(k.out[0].key, press.key);
  EXPECT_EQ(k.out[0].bytes, press.bytes);
  EXPECT_EQ(k.out[1].kind, Kind::Release);
  EXPECT_EQ(k.out[1].key, press.key);

  k.out.clear();
  k.Down(SDL_SCANCODE_PAUSE).Up(SDL_SCANCODE_PAUSE);
  k.keys.Relay(press, k.out);
  EXPECT_FALSE(k.keys.Paused());
  // This release belongs to the press that ended the pause and is swallowed with it. The next
  // press goes through, so the three actions are pause, resume and press.
  k.keys.Relay(release, k.out);
  k.keys.Relay(press, k.out);
  ASSERT_EQ(k.out.size(), 3U) << "the press that ended the pause and its release were passed on";
  EXPECT_EQ(k.out[0].kind, Kind::Pause);
  EXPECT_EQ(k.out[1].kind, Kind::Resume);
  EXPECT_EQ(k.out[2].kind, Kind::Press);
}

TEST(KeyTranslator, LosingTheKeyboardLetsEveryKeyUp) {
  Keyboard k;
  k.Down(SDL_SCANCODE_UP).Down(SDL_SCANCODE_SPACE).Text(" ");
  std::vector<KeyAction>& out = k.Done();
  // The two presses are flushed out and dropped first, so that what follows holds only the
  // releases.
  out.clear();
  k.keys.ReleaseAll(out);
  ASSERT_EQ(out.size(), 2U);
  for (const KeyAction& a : out) EXPECT_EQ(a.kind, Kind::Release);
  out.clear();
  // The real key up comes after the keys were let go. Up is no longer held, so a second release
  // must not reach the PC.
  k.Up(SDL_SCANCODE_UP).Done();
  EXPECT_TRUE(out.empty());
}

// The shared key table names keys by numbers that SDL must agree with.
TEST(SharedTables, SdlScanCodesAreTheHidUsagesOfTheKeyTable) {
  EXPECT_EQ(FindKeyPlaceByUsage(SDL_SCANCODE_RETURN)->code, "Enter");
  EXPECT_EQ(FindKeyPlaceByUsage(SDL_SCANCODE_UP)->code, "ArrowUp");
  EXPECT_EQ(FindKeyPlaceByUsage(SDL_SCANCODE_KP_ENTER)->code, "NumpadEnter");
  EXPECT_EQ(FindKeyPlaceByUsage(SDL_SCANCODE_KP_PERIOD)->code, "NumpadDecimal");
  EXPECT_EQ(FindKeyPlaceByUsage(SDL_SCANCODE_RALT)->code, "AltRight");
  // The letter comes back in lower case. In the HID numbering 0 comes after 9, so the digit cannot
  // be found by counting up from '0'.
  EXPECT_EQ(LetterOrDigitAt(SDL_SCANCODE_Q), 'q');
  EXPECT_EQ(LetterOrDigitAt(SDL_SCANCODE_0), '0');
}

}  // namespace
}  // namespace zef
