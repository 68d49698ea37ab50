#pragma once

#include <string_view>

#include "console/machine_time.h"

extern "C" {
// The player's next run starts at `timeOfDay` ("HH:MM:SS.hh", as --start-time takes it) rather than at
// the local time: the flight of the day, whose start the hall of fame gives (boards.js). Refused, with a
// sentence, when it is no time of day. Whatever run begins next takes it or, a replay, forgets it.
int ZefStartAt(const char* timeOfDay);
}

namespace zef::page {

// The page's runs (run.js): when one starts and ends, how the player steers it, the tab, and the
// program's sleeps. Everything here returns at once but Sleep, the host's only yield to the browser.

// Who asked for a (new) program: a click or a tap while none runs, or the key that went on (AskStart),
// or the page for a replay it was handed (ZefStartReplay). The page keeps a gesture that came before
// the program had loaded until the program asks.
enum class StartRequest { None, ByPlayer, ByPad, Replay };
StartRequest StartRequested();
// A key went on while no program runs (`byPad`: a pad's button): the page starts what a gesture would,
// the replay it offers or a flight.
void AskStart(bool byPad);
// Alt+Enter: the page goes to fullscreen, or comes back from it.
void ToggleFullscreen();
// Whether a developer asked the page to keep the trace of each run, as `--out` writes it natively.
bool TraceWanted();
// The program began at machine time 0 (the audio clock starts with it), a replay's or the player's.
void ProgramBegan(bool replay);
// It ended. `replay`: the run was a replay, and `note` says how it ended; `flown`: the run flew a
// flight, which can be shared.
void ProgramEnded(bool replay, std::string_view note, bool flown);
// How the player steers the run: a replay paused or not and how many times as fast as it was flown,
// and whether they left the run (Esc or the bar's buttons in a replay; Watch in the hall of fame).
struct RunControls {
  bool paused = false;
  int rate = 1;
  bool leave = false;
  bool operator==(const RunControls&) const = default;
};
RunControls ReadRunControls();
// The time of day the player's run starts at, in microseconds since midnight: the one the page asked
// for (ZefStartAt), else the local time, to the hundredth of a second.
Micros StartTimeOfDay();
// Whether the tab is hidden.
bool Hidden();
// The program waits for keys with no time limit (the line editor, an untimed key wait).
void WaitingForKeys(bool waiting);
// Whether the player's run can be shared as it stands: a flight rated at its debriefing, waiting there.
void Shareable(bool shareable);
// Whether a flight is under way (a pilot signed in, the flight not yet rated): nothing may take its
// place then.
void FlightUnderWay(bool underWay);

// Gives the browser the main thread for `millis` milliseconds (0: one turn of its event loop), or less
// when a key, a gesture or a change of the tab's visibility comes meanwhile. What came before the call
// does not end it: the caller takes what is queued first. It always returns in a task of its own.
void Sleep(int millis);

}  // namespace zef::page
