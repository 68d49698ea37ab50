#include "host/web/page_keys.h"

#include <emscripten.h>

#include "console/json.h"

namespace zef::page {

namespace {

// Each returns at once; `ZefPage` is page.js's object.
EM_JS(int, JsNextKey, (char* code, char* key, int size), {
  const e = ZefPage.nextKey();
  if (!e) return 0;
  if (e.lost) return 1 | 128;
  stringToUTF8(e.code, code, size);
  stringToUTF8(e.key, key, size);
  return 1 | (e.down ? 2 : 0) | (e.shift ? 4 : 0) | (e.ctrl ? 8 : 0) | (e.alt ? 16 : 0) | (e.numLock ? 32 : 0) |
         (e.repeat ? 64 : 0);
});
EM_JS(void, JsDescribeKeys, (const char* json), { ZefPage.describeKeys(JSON.parse(UTF8ToString(json))); });
EM_JS(int, JsPadCount, (), { return ZefPage.pads.length; });
EM_JS(double, JsPadButtons, (int pad), { return ZefPage.pads[pad].buttons; });
EM_JS(double, JsPadAxis, (int pad, int axis), { return axis === 0 ? ZefPage.pads[pad].x : ZefPage.pads[pad].y; });
EM_JS(void, JsReadingLine, (int reading), { ZefPage.readingLine(reading !== 0); });

}  // namespace

bool NextKey(KeyMessage& message) {
  char code[64] = {};
  char key[64] = {};
  const int bits = JsNextKey(code, key, sizeof code);
  if (bits == 0) return false;
  using Kind = KeyMessage::Kind;
  message = {.kind = (bits & 128) != 0 ? Kind::FocusLost : (bits & 2) != 0 ? Kind::Down : Kind::Up,
             .repeat = (bits & 64) != 0,
             .code = code,
             .key = key,
             .shift = (bits & 4) != 0,
             .ctrl = (bits & 8) != 0,
             .alt = (bits & 16) != 0,
             .numLock = (bits & 32) != 0};
  return true;
}

void DescribeKeys(std::span<const std::string_view> gameCodes, std::span<const TouchButton> touchButtons) {
  std::string json = "{\"gameCodes\":[";
  for (const std::string_view code : gameCodes) {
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
