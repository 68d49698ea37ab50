// The page's keys: its KeyboardEvents through the page's adapter into the keyboard core, the same PC
// keys, bytes and scan codes as the window gives; the device's own keyboard; the keys and buttons the
// page is handed.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "host/live/key_cases.h"
#include "host/web/touch_buttons.h"
#include "host/web/web_keys.h"

namespace zef {
namespace {

using key_cases::ExpectKey;
using key_cases::Key;

// KeyboardEvent.key: the character the key types, else the key's name in words.
std::string KeyName(const Key& key) {
  // The table's labels are all ASCII.
  if (key.text != nullptr) return key.text;
  if (key.label != 0) return std::string(1, static_cast<char>(key.label));
  return *key.code != '\0' ? key.code : "Unidentified";
}

// The page's key events for the keys of the table, as the web host takes them (page.cpp), while the
// player's program runs.
class PageKeyboard final : public key_cases::Keyboard {
 public:
  PageKeyboard() { m_keys.ProgramBegan(false); }
  bool InBrowser() const override { return true; }
  void Down(const Key& key, bool repeat = false) override { Send(true, repeat, key); }
  void Up(const Key& key) override { Send(false, false, key); }
  void LoseFocus() override { m_keys.FocusLost(m_out); }
  std::vector<KeyAction> Take() override { return std::exchange(m_out, {}); }

  KeyboardCore& Core() { return m_keys; }
  std::vector<KeyAction>& Out() { return m_out; }

 private:
  void Send(bool down, bool repeat, const Key& key) {
    TakePageKey(
        {.down = down, .repeat = repeat, .shift = key.shift, .ctrl = key.ctrl, .alt = key.alt, .numLock = key.numLock},
        key.code, KeyName(key), m_keys, m_out);
  }

  KeyboardCore m_keys{{.inBrowser = true}};
  std::vector<KeyAction> m_out;
};

ZEF_KEY_TABLE_TESTS(Page, PageKeyboard);

// The device's own keyboard types into the page's hidden field: the text it inserts, each character
// pressed and let go; its Enter by the key that goes down, which inserts nothing in the field.
TEST(WebKeys, TheDevicesKeyboardTypesWhatItInsertsAndItsEnter) {
  struct Typed {
    enum { Text, KeyDown, KeyUp } what;
    const char* type;  // the InputEvent's inputType, or the key's code
    const char* data;  // its data, or the key's KeyboardEvent.key
  };
  struct Case {
    const char* what;
    std::vector<Typed> typed;
    std::vector<const char*> presses;  // each pressed and let go, as scripts name them
  };
  const Case cases[] = {
      {"text", {{Typed::Text, "insertText", "Ok"}}, {"O", "k"}},
      {"a deletion", {{Typed::Text, "deleteContentBackward", ""}}, {"Backspace"}},
      {"a line break",
       {{Typed::Text, "insertLineBreak", ""}, {Typed::Text, "insertParagraph", ""}},
       {"Enter", "Enter"}},
      {"Enter, by its key alone", {{Typed::KeyDown, "", "Enter"}, {Typed::KeyUp, "", "Enter"}}, {"Enter"}},
      {"a character key, which types by its text",
       {{Typed::KeyDown, "KeyK", "k"}, {Typed::Text, "insertText", "k"}, {Typed::KeyUp, "KeyK", "k"}},
       {"k"}},
      {"what inserts nothing", {{Typed::Text, "deleteWordBackward", ""}}, {}},
  };
  for (const Case& c : cases) {
    PageKeyboard k;
    for (const Typed& t : c.typed) {
      if (t.what == Typed::Text) {
        TakeDeviceText(t.type, t.data, k.Core(), k.Out());
      } else {
        TakeDeviceKey({.down = t.what == Typed::KeyDown}, t.type, t.data, k.Core(), k.Out());
      }
    }
    const std::vector<KeyAction> out = k.Take();
    ASSERT_EQ(out.size(), 2 * c.presses.size()) << c.what;
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
      ExpectKey(out[2 * i], InputEvent::Kind::KeyPress, c.presses[i]);
      ExpectKey(out[2 * i + 1], InputEvent::Kind::KeyRelease, c.presses[i]);
    }
  }
}

TEST(WebKeys, AKeyLetGoInTheDevicesFieldComesUp) {
  PageKeyboard k;
  TakePageKey({}, "ArrowLeft", "ArrowLeft", k.Core(), k.Out());
  TakeDeviceKey({.down = false}, "ArrowLeft", "ArrowLeft", k.Core(), k.Out());
  const std::vector<KeyAction> out = k.Take();
  ASSERT_EQ(out.size(), 2U);
  ExpectKey(out[1], InputEvent::Kind::KeyRelease, "Left");
}

TEST(WebKeys, ThePageKeepsTheKeysTheGameTakesByTheirNameFromTheBrowser) {
  const std::vector<std::string_view> codes = GameCodes();
  EXPECT_EQ(std::set<std::string_view>(codes.begin(), codes.end()),
            (std::set<std::string_view>{"ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Space", "Backspace",
                                        "Tab", "Enter", "NumpadEnter", "Escape", "F1", "F2", "F3", "F4", "F5",
                                        "F6", "F7", "F8", "F9", "F10", "Home", "End", "PageUp", "PageDown",
                                        "Insert", "Delete"}));
}

TEST(WebKeys, EachTouchButtonIsAKeyOfTheGameHeldWhileAFingerIsOnIt) {
  struct Expected {
    const char* label;
    const char* name;
  };
  const std::map<std::string_view, Expected> expected = {
      {"ArrowUp", {"\u25B2", "Up"}},       {"ArrowLeft", {"\u25C0", "Left"}}, {"ArrowRight", {"\u25B6", "Right"}},
      {"ArrowDown", {"\u25BC", "Down"}},   {"Space", {"Fire", "Space"}},      {"Enter", {"Enter", "Enter"}},
      {"Escape", {"Esc", "Esc"}}};
  ASSERT_EQ(TouchButtons().size(), expected.size());
  for (const TouchButton& button : TouchButtons()) {
    const auto want = expected.find(button.code);
    ASSERT_NE(want, expected.end()) << button.code;
    EXPECT_EQ(button.label, want->second.label);
    // As page.js sends a finger on the button and off it: a KeyboardEvent of the code alone.
    PageKeyboard k;
    TakePageKey({.down = true}, button.code, "", k.Core(), k.Out());
    const std::vector<KeyAction> down = k.Take();
    ASSERT_EQ(down.size(), 1U) << button.code;
    ExpectKey(down[0], InputEvent::Kind::KeyPress, want->second.name);
    TakePageKey({.down = false}, button.code, "", k.Core(), k.Out());
    const std::vector<KeyAction> up = k.Take();
    ASSERT_EQ(up.size(), 1U) << button.code;
    ExpectKey(up[0], InputEvent::Kind::KeyRelease, want->second.name);
  }
}

}  // namespace
}  // namespace zef
