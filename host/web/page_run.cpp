/*
 * Carries calls between the C++ program and the browser page: each wrapper turns bools, strings
 * and times into the plain numbers and pointers that an EM_JS function can pass to ZefPage or the
 * document, and turns answers back. The one state kept on this side is the start time the page
 * asked for. ZefStartAt sets it, StartTimeOfDay prefers it to the local clock, and ProgramBegan
 * clears it, so a run's start must be read before ProgramBegan is called.
 */
#include "host/web/page_run.h"

#include <emscripten.h>

#include <algorithm>
#include <optional>
#include <string>

#include "host/script/time_and_speed.h"
#include "host/web/page_answer.h"

namespace zef::page {

namespace {

// Each returns at once but JsSleep; `ZefPage` is page.js's object.
EM_JS(int, JsStartRequested, (), { return ZefPage.takeStart(); });
EM_JS(void, JsAskStart, (int byPad), { ZefPage.goOn(byPad !== 0); });
EM_JS(void, JsToggleFullscreen, (), { ZefPage.toggleFullscreen(); });
EM_JS(int, JsTraceWanted, (), { return ZefPage.tracing ? 1 : 0; });
EM_JS(void, JsProgramBegan, (int replay), { ZefPage.programBegan(replay !== 0); });
EM_JS(void, JsProgramEnded, (int replay, const char* note, int flown), {
  ZefPage.programEnded(replay !== 0, UTF8ToString(note), flown !== 0);
});
// Packs three values into one int: bit 0 paused, bit 1 leave, the rate from bit 2 up. Paused at
// rate 4 is 1 | 16 = 17, which ReadRunControls splits again.
EM_JS(int, JsRunControls, (), {
  const r = ZefPage.controls;
  return (r.paused ? 1 : 0) | (r.leave ? 2 : 0) | (r.rate << 2);
});
// A double, since a day's microseconds overflow a 32-bit int: 23:59:59.999 is 86,399,999,000.
EM_JS(double, JsLocalTimeOfDay, (), {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1e6 + d.getMilliseconds() * 1e3;
});
EM_JS(int, JsHidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, JsWaitingForKeys, (int waiting), { ZefPage.waitingForKeys(waiting !== 0); });
EM_JS(void, JsShareable, (int shareable), { ZefPage.shareable(shareable !== 0); });
EM_JS(void, JsFlightUnderWay, (int underWay), { ZefPage.flightUnderWay(underWay !== 0); });
EM_ASYNC_JS(void, JsSleep, (int millis), { await ZefPage.sleep(millis); });

// The start the page asked for the player's next run.
std::optional<Micros>& AskedStart() {
  static std::optional<Micros> start;
  return start;
}

}  // namespace

StartRequest StartRequested() { return static_cast<StartRequest>(JsStartRequested()); }
void AskStart(bool byPad) { JsAskStart(byPad ? 1 : 0); }
void ToggleFullscreen() { JsToggleFullscreen(); }
bool TraceWanted() { return JsTraceWanted() != 0; }
void ProgramBegan(bool replay) {
  AskedStart().reset();
  JsProgramBegan(replay ? 1 : 0);
}
void ProgramEnded(bool replay, std::string_view note, bool flown) {
  // The view need not end in a NUL, which UTF8ToString looks for; the temporary string adds one
  // and lives until the call returns.
  JsProgramEnded(replay ? 1 : 0, std::string(note).c_str(), flown ? 1 : 0);
}
RunControls ReadRunControls() {
  const int bits = JsRunControls();
  // A rate of 0 from the page becomes 1, so the speed is never below that of the flight.
  return {(bits & 1) != 0, std::max(1, bits >> 2), (bits & 2) != 0};
}
// To the hundredth the DOS clock keeps, so that a recording of the run states it exactly.
Micros StartTimeOfDay() {
  if (AskedStart()) return *AskedStart();
  constexpr Micros kHundredth = 10'000;
  // Integer division drops the rest: 12:34:56.789 is 45,296,789,000 and becomes 45,296,780,000.
  return static_cast<Micros>(JsLocalTimeOfDay()) / kHundredth * kHundredth;
}
bool Hidden() { return JsHidden() != 0; }
void WaitingForKeys(bool waiting) { JsWaitingForKeys(waiting ? 1 : 0); }
void Shareable(bool shareable) { JsShareable(shareable ? 1 : 0); }
void FlightUnderWay(bool underWay) { JsFlightUnderWay(underWay ? 1 : 0); }
void Sleep(int millis) { JsSleep(millis); }

}  // namespace zef::page

EMSCRIPTEN_KEEPALIVE int ZefStartAt(const char* timeOfDay) {
  const std::optional<zef::Micros> start = zef::ParseTimeOfDay(timeOfDay);
  // A refusal leaves a start asked for earlier in place.
  if (!start) return zef::page::Refuse("the hall of fame gave a start time that is no time of day");
  zef::page::AskedStart() = *start;
  return zef::page::Answer({});
}
