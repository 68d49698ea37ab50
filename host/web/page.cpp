#include "host/web/page.h"

#include <emscripten.h>

#include <algorithm>
#include <iterator>

#include "console/json.h"
#include "host/live/volume.h"
#include "host/render/picture_layout.h"
#include "host/web/web_keys.h"

namespace zef::page {

namespace {

// Each returns at once; `ZefPage` is page.js's object.

// The page's next key event, as it came: 0 for none, else its kind in the low three bits (1: a key of
// the page's keyboard, with its code and key) and for a key whether it went down, the modifiers and
// whether it repeats.
constexpr int kDeviceKey = 2, kDeviceText = 3, kKeysLost = 4;
constexpr int kDown = 8, kShift = 16, kCtrl = 32, kAlt = 64, kNumLock = 128, kRepeat = 256;
EM_JS(int, JsNextKey, (char* code, int codeSize, char* key, int keySize), {
  const e = ZefPage.nextKey();
  if (!e) return 0;
  if (e.type === "beforeinput") {
    stringToUTF8(e.inputType, code, codeSize);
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
EM_JS(int, JsStartRequested, (), { return ZefPage.takeStart(); });
EM_JS(void, JsAskStart, (int byPad), { ZefPage.goOn(byPad !== 0); });
EM_JS(void, JsToggleFullscreen, (), { ZefPage.toggleFullscreen(); });
EM_JS(int, JsReplayControls, (), {
  const r = ZefPage.replay;
  return (r.paused ? 1 : 0) | (r.leave ? 2 : 0) | (r.rate << 2);
});
EM_JS(void, JsProgramBegan, (int replay), { ZefPage.programBegan(replay !== 0); });
EM_JS(void, JsProgramEnded, (int replay, const char* note), { ZefPage.programEnded(replay !== 0, UTF8ToString(note)); });
EM_JS(double, JsLocalTimeOfDay, (), {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1e6 + d.getMilliseconds() * 1e3;
});
EM_JS(void, JsPresent, (const std::uint32_t* pixels, int width, int height, int firstRow, int endRow), {
  ZefPage.present(pixels, width, height, firstRow, endRow);
});
EM_JS(void, JsShowBorder, (std::uint32_t colour), { ZefPage.showBorder(colour); });
EM_ASYNC_JS(void, JsSleep, (int millis), { await ZefPage.sleep(millis); });
EM_JS(int, JsHidden, (), { return document.hidden ? 1 : 0; });
EM_JS(int, JsTraceWanted, (), { return ZefPage.tracing ? 1 : 0; });
EM_JS(void, JsWaitingForKeys, (int waiting), { ZefPage.waitingForKeys(waiting !== 0); });
EM_JS(void, JsShareable, (int shareable), { ZefPage.shareable(shareable !== 0); });
EM_JS(void, JsReadingLine, (int reading), { ZefPage.readingLine(reading !== 0); });
EM_JS(void, JsDescribePadKeyboard, (const char* json), { ZefPage.describePadKeyboard(JSON.parse(UTF8ToString(json))); });
EM_JS(void, JsShowPadKeyboard, (int selected, int upper), { ZefPage.showPadKeyboard(selected, upper !== 0); });
EM_JS(int, JsSampleRate, (), { return ZefPage.sampleRate(); });
EM_JS(void, JsCutSound, (double seconds), { ZefPage.cutSound(seconds); });
EM_JS(void, JsPlaySamples, (const float* samples, int count, double startSeconds), {
  ZefPage.playSamples(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), startSeconds);
});

}  // namespace

void TakeKeys(KeyboardCore& keys, std::vector<KeyAction>& out) {
  char code[64];
  char key[256];  // the device's keyboard may insert a few characters at once
  for (int bits; (bits = JsNextKey(code, sizeof code, key, sizeof key)) != 0;) {
    const int kind = bits & 7;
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
    // The text ends in '[' only before the first entry, so an empty list gets no comma.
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
    // The button mask crosses as a double, which holds all 32 bits without a sign.
    pads.Add({static_cast<std::uint32_t>(JsPadButtons(i)), JsPadAxis(i, 0), JsPadAxis(i, 1)});
  }
  return pads;
}

StartRequest StartRequested() { return static_cast<StartRequest>(JsStartRequested()); }
void AskStart(bool byPad) { JsAskStart(byPad ? 1 : 0); }
void ToggleFullscreen() { JsToggleFullscreen(); }
ReplayControls ReadReplayControls() {
  const int bits = JsReplayControls();
  return {(bits & 1) != 0, std::max(1, bits >> 2), (bits & 2) != 0};
}
void ProgramBegan(bool replay) { JsProgramBegan(replay ? 1 : 0); }
void ProgramEnded(bool replay, std::string_view note) { JsProgramEnded(replay ? 1 : 0, std::string(note).c_str()); }
// To the hundredth the DOS clock keeps, so that a recording of the run states it exactly.
Micros LocalTimeOfDay() {
  constexpr Micros kHundredth = 10'000;
  return static_cast<Micros>(JsLocalTimeOfDay()) / kHundredth * kHundredth;
}

void Present(const std::uint32_t* pixels, int width, int height, int firstRow, int endRow) {
  JsPresent(pixels, width, height, firstRow, endRow);
}
void ShowBorder(std::uint32_t colour) { JsShowBorder(colour); }
bool Hidden() { return JsHidden() != 0; }
bool TraceWanted() { return JsTraceWanted() != 0; }
void WaitingForKeys(bool waiting) { JsWaitingForKeys(waiting ? 1 : 0); }
void Shareable(bool shareable) { JsShareable(shareable ? 1 : 0); }

void ReadingLine(bool reading) { JsReadingLine(reading ? 1 : 0); }

void DescribePadKeyboard(std::span<const PadKeyboard::Key> keys) {
  std::string json = "[";
  for (const PadKeyboard::Key& key : keys) {
    if (json.size() > 1) json += ',';
    json += "{\"label\":";
    AppendJsonString(json, key.label);
    json += ",\"row\":" + std::to_string(key.row) + ",\"column\":" + std::to_string(key.column) +
            ",\"span\":" + std::to_string(key.span) + "}";
  }
  JsDescribePadKeyboard((json + "]").c_str());
}

void ShowPadKeyboard(int selected, bool upper) { JsShowPadKeyboard(selected, upper ? 1 : 0); }

int SampleRate() { return JsSampleRate(); }
void PlaySamples(const float* samples, int count, Micros startMicros) {
  JsPlaySamples(samples, count, static_cast<double>(startMicros) / 1e6);
}

void CutSound(Micros micros) { JsCutSound(static_cast<double>(micros) / 1e6); }

void Sleep(int millis) { JsSleep(millis); }

}  // namespace zef::page

// The page asks for its picture's place whenever its room or the screen mode changes, so that it lays
// the picture out by the window's own rule: `width` x `height` device pixels of room for a mode of
// `sourceWidth` x `sourceHeight`. Gives the frame (the picture and its overscan) and the picture as x,
// y, width and height each, then the whole multiples of the sharp enlargement and whether a smooth one
// follows.
extern "C" EMSCRIPTEN_KEEPALIVE const int* ZefLayOutPicture(int width, int height, int sourceWidth, int sourceHeight) {
  // Static, so that the returned address outlives the call; the next call overwrites it, so the
  // page must read its numbers before asking again.
  static int place[11];
  const zef::PictureLayout layout = zef::LayOutPicture(width, height, sourceWidth, sourceHeight, false);
  const zef::Rect& f = layout.frame;
  const zef::Rect& p = layout.picture;
  // The page finds these by position, so the order is part of the interface. They are copied in
  // afterwards because an initialiser on the static array itself would run only at the first call.
  const int values[11] = {f.x, f.y, f.w, f.h, p.x, p.y, p.w, p.h, layout.prescaleX, layout.prescaleY, layout.smooth};
  std::copy(std::begin(values), std::end(values), std::begin(place));
  return place;
}

// The page's volume control, 0 to 100, as the gain on the samples, which are made at full volume: the
// window's curve.
extern "C" EMSCRIPTEN_KEEPALIVE double ZefSpeakerGain(int volume) { return zef::SpeakerPeak(volume) / zef::SpeakerPeak(100); }
