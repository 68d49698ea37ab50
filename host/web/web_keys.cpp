#include "host/web/web_keys.h"

#include "console/cp437.h"
#include "host/live/pc_press.h"
#include "host/web/web_codes.h"

namespace zef {

namespace {

const int kEnter = FindNamedKey("Enter")->usage, kBackspace = FindNamedKey("Backspace")->usage;

// The key at `place` pressed and let go at once.
void Tap(int place, KeyboardCore& keys, std::vector<KeyAction>& out) {
  keys.Take({.place = place}, out);
  keys.Take({.down = false, .place = place}, out);
}

}  // namespace

void TakePageKey(KeyEvent event, std::string_view code, std::string_view key, KeyboardCore& keys,
                 std::vector<KeyAction>& out) {
  // A name in words ("Enter", "Meta", "Dead", "F13") types nothing.
  const bool word = key.size() > 1 && static_cast<unsigned char>(key[0]) < 0x80;
  const std::u32string characters = Utf8ToUnicode(key);
  event.place = UsageOfCode(code);
  if (!word) event.text = key;
  event.label = !word && characters.size() == 1 ? characters[0] : 0;
  keys.Take(event, out);
}

void TakeDeviceKey(KeyEvent event, std::string_view code, std::string_view key, KeyboardCore& keys,
                   std::vector<KeyAction>& out) {
  if (!event.down) {
    event.place = UsageOfCode(code);
    keys.Take(event, out);
  } else if (key == "Enter") {
    Tap(kEnter, keys, out);
  }
}

void TakeDeviceText(std::string_view inputType, std::string_view data, KeyboardCore& keys,
                    std::vector<KeyAction>& out) {
  if (inputType == "deleteContentBackward") return Tap(kBackspace, keys, out);
  if (inputType == "insertLineBreak" || inputType == "insertParagraph") return Tap(kEnter, keys, out);
  // Text with no key of its own: the core types it key by key.
  if (!data.empty()) keys.Take({.text = std::string(data)}, out);
}

std::vector<std::string_view> GameCodes() {
  std::vector<std::string_view> codes;
  for (const NamedKey& key : NamedKeys()) {
    // Not Shift, Ctrl and Alt, nor the number pad, which may type its digit, nor F11 and F12, which the
    // browser keeps for itself.
    if (key.usage == 0 || ModifierKey(key) || NumberPadKey(key.usage) || key.name == "F11" || key.name == "F12")
      continue;
    codes.push_back(CodeOfUsage(key.usage));
  }
  return codes;
}

}  // namespace zef
