/*
 * Pulls keys and pad readings out of the page's JavaScript object, and sends it JSON and a flag in
 * return. TakeKeys drains the page's queue one event at a time: JsNextKey packs the kind and flags
 * into an int and writes the strings into the caller's buffers, then the kind decides which
 * adapter feeds the KeyboardCore. Pads have no queue: ReadPads takes what the page holds at that
 * moment.
 */
#include "host/web/page_keys.h"

#include <emscripten.h>

#include "console/json.h"
#include "host/web/web_keys.h"

namespace zef::page {

namespace {

// Each returns at once; `ZefPage` is page.js's object.

// The page's next key event, as it came: 0 for none, else its kind in the low three bits (1: a key of
// the page's keyboard, with its code and key) and for a key whether it went down, the modifiers and
// whether it repeats.
constexpr int kDeviceKey = 2, kDeviceText = 3, kKeysLost = 4;
// The script below writes these values as plain numbers, so both places must change together.
// Flags start at 8 to stay clear of the kind's three bits: Shift and a letter going down on the
// page's keyboard, NumLock off, gives 1 + 8 + 16 = 25.
constexpr int kDown = 8, kShift = 16, kCtrl = 32, kAlt = 64, kNumLock = 128, kRepeat = 256;
EM_JS(int, JsNextKey, (char* code, int codeSize, char* key, int keySize), {
  const e = ZefPage.nextKey();
  if (!e) return 0;
  if (e.type === "beforeinput") {
    stringToUTF8(e.inputType, code, codeSize);
    // An input event that inserts nothing, such as a deletion, has null data and arrives as an
    // empty text.
    stringToUTF8(e.data || "", key, keySize);
    return 3;
  }
  if (!(e instanceof KeyboardEvent)) return 4;
  stringToUTF8(e.code, code, codeSize);
  stringToUTF8(e.key, key, keySize);
  return (e.target === ZefPage.deviceField ? 2 : 1) | (e.type === "keydown" ? 8 : 0) | (e.shiftKey ? 16 : 0) |
         (e.ctrlKey ? 32 : 0) | (e.altKey ? 64 : 0) | (e.getModifierState("NumLock") ? 128 : 0) | (e.repeat ? 256 : 0);
});

EM_JS(void, JsDescribeKeys, (const char* json), { ZefPage.describeKeys(JSON.parse(UTF8ToString(json))); });
EM_JS(int, JsPadCount, (), { return ZefPage.pads.length; });
EM_JS(double, JsPadButtons, (int pad), { return ZefPage.pads[pad].buttons; });
EM_JS(double, JsPadAxis, (int pad, int axis), { return axis === 0 ? ZefPage.pads[pad].x : ZefPage.pads[pad].y; });
EM_JS(void, JsReadingLine, (int reading), { ZefPage.readingLine(reading !== 0); });

}  // namespace

void TakeKeys(KeyboardCore& keys, std::vector<KeyAction>& out) {
  // stringToUTF8 cuts what does not fit and adds the closing zero, so at most 63 bytes of code and
  // 255 of key arrive.
  char code[64];
  char key[256];  // the device's keyboard may insert a few characters at once
  // A key released with no modifiers still gives 1 or 2, so 0 can only mean that the queue is
  // empty.
  for (int bits; (bits = JsNextKey(code, sizeof code, key, sizeof key)) != 0;) {
    const int kind = bits & 7;
    // This event leaves both buffers as they were, so they must not be read for it.
    if (kind == kKeysLost) {
      keys.FocusLost(out);
      continue;
    }
    if (kind == kDeviceText) {
      TakeDeviceText(code, key, keys, out);
      continue;
    }
    const KeyEvent event{.down = (bits & kDown) != 0,
                         .repeat = (bits & kRepeat) != 0,
                         .shift = (bits & kShift) != 0,
                         .ctrl = (bits & kCtrl) != 0,
                         .alt = (bits & kAlt) != 0,
                         .numLock = (bits & kNumLock) != 0};
    if (kind == kDeviceKey) {
      TakeDeviceKey(event, code, key, keys, out);
    } else {
      TakePageKey(event, code, key, keys, out);
    }
  }
}

void DescribeKeys(std::span<const std::string_view> gameCodes, std::span<const TouchButton> touchButtons) {
  std::string json = "{\"gameCodes\":[";
  for (const std::string_view code : gameCodes) {
    // The text ends in a bracket only just after an array opens; a code or a button ends in a
    // quote or a brace.
    if (json.back() != '[') json += ',';
    AppendJsonString(json, code);
  }
  json += "],\"touchButtons\":[";
  for (const TouchButton& button : touchButtons) {
    if (json.back() != '[') json += ',';
    json += "{\"code\":";
    AppendJsonString(json, button.code);
    json += ",\"label\":";
    AppendJsonString(json, button.label);
    json += ",\"group\":" + std::to_string(button.group) + ",\"row\":" + std::to_string(button.row) +
            ",\"column\":" + std::to_string(button.column) + "}";
  }
  // The temporary string lives until the call returns, and the script has copied it by then.
  JsDescribeKeys((json + "]}").c_str());
}

PadState ReadPads() {
  PadState pads;
  for (int i = 0, count = JsPadCount(); i < count; ++i) {
    pads.Add({static_cast<std::uint32_t>(JsPadButtons(i)), JsPadAxis(i, 0), JsPadAxis(i, 1)});
  }
  return pads;
}

void ReadingLine(bool reading) { JsReadingLine(reading ? 1 : 0); }

}  // namespace zef::page
