// The page's keys: its KeyboardEvents through the page's adapter into the keyboard core, the same PC
// keys, bytes and scan codes as the window gives; the keys and buttons the page is handed.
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
using Kind = page::KeyMessage::Kind;

// The page's key messages for the keys of the table, as the web host takes them (web_host.cpp).
class PageKeyboard final : public key_cases::Keyboard {
 public:
  bool HostKeys() const override { return false; }
  void Down(const Key& key, bool repeat = false) override { Send(Message(Kind::Down, key, repeat)); }
  void Up(const Key& key) override { Send(Message(Kind::Up, key, false)); }
  void LoseFocus() override { Send({.kind = Kind::FocusLost}); }
  std::vector<KeyAction> Take() override { return std::exchange(m_out, {}); }

  void Send(const page::KeyMessage& message) { TakePageKey(message, m_keys, m_out); }

 private:
  // KeyboardEvent.key is the character the key types, else the key's name in words.
  static page::KeyMessage Message(Kind kind, const Key& key, bool repeat) {
    // The table's labels are all ASCII.
    std::string name = key.text != nullptr ? std::string(key.text)
                       : key.label != 0    ? std::string(1, static_cast<char>(key.label))
                       : *key.code != '\0' ? std::string(key.code)
                                           : std::string("Unidentified");
    return {.kind = kind, .repeat = repeat, .code = key.code, .key = std::move(name), .shift = key.shift,
            .ctrl = key.ctrl, .alt = key.alt, .numLock = key.numLock};
  }

  KeyboardCore m_keys{{.hostKeys = false}};
  std::vector<KeyAction> m_out;
};

ZEF_KEY_TABLE_TESTS(Page, PageKeyboard);

// The device's own keyboard types into the page's hidden field, which sends each character as a key
// with no place, down and up at once.
TEST(WebKeys, TheDevicesKeyboardTypesKeyByKey) {
  PageKeyboard k;
  for (const char* c : {"O", "k"}) {
    k.Send({.kind = Kind::Down, .code = "", .key = c});
    k.Send({.kind = Kind::Up, .code = "", .key = c});
  }
  k.Send({.kind = Kind::Down, .code = "Enter", .key = "Enter"});
  k.Send({.kind = Kind::Up, .code = "Enter", .key = "Enter"});
  const std::vector<KeyAction> out = k.Take();
  ASSERT_EQ(out.size(), 6U);
  ExpectKey(out[0], InputEvent::Kind::KeyPress, "O");
  ExpectKey(out[1], InputEvent::Kind::KeyRelease, "O");
  ExpectKey(out[2], InputEvent::Kind::KeyPress, "k");
  ExpectKey(out[3], InputEvent::Kind::KeyRelease, "k");
  ExpectKey(out[4], InputEvent::Kind::KeyPress, "Enter");
  ExpectKey(out[5], InputEvent::Kind::KeyRelease, "Enter");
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
    // As page.js sends a finger on the button and off it.
    PageKeyboard k;
    k.Send({.kind = Kind::Down, .code = std::string(button.code)});
    const std::vector<KeyAction> down = k.Take();
    ASSERT_EQ(down.size(), 1U) << button.code;
    ExpectKey(down[0], InputEvent::Kind::KeyPress, want->second.name);
    k.Send({.kind = Kind::Up, .code = std::string(button.code)});
    const std::vector<KeyAction> up = k.Take();
    ASSERT_EQ(up.size(), 1U) << button.code;
    ExpectKey(up[0], InputEvent::Kind::KeyRelease, want->second.name);
  }
}

}  // namespace
}  // namespace zef
