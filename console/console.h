#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/clock.h"
#include "console/costs.h"
#include "console/display.h"
#include "console/drawing.h"
#include "console/host.h"
#include "console/keyboard.h"
#include "console/random.h"
#include "console/speaker.h"
#include "console/trace.h"

namespace zef {

// Noon: the time of day at the start unless a run says otherwise.
inline constexpr Micros kDefaultStartTimeOfDay = 12LL * 3600 * 1'000'000;

struct ConsoleOptions {
  Micros startTimeOfDay = kDefaultStartTimeOfDay;  // microseconds since midnight when the program starts
  double speed = 1.0;                              // 2 makes the emulated PC twice as fast
  TextSink* trace = nullptr;                       // one JSON line per operation, when set
};

/// The emulated PC as the game sees it: the screen, the keyboard, the speaker and the clock. The game's
/// only way out; every call costs machine time from the cost table, and a bad argument is a fault that
/// ends the program with "Illegal function call".
class Console {
 public:
  Console(Host& host, const ConsoleOptions& options);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- Text screen and keyboard ---

  /// Switches to a graphics mode; a switch to the current mode changes nothing.
  void SetScreenMode(ScreenMode mode);
  /// Blanks the text rows 1-24 in the current attribute (the text mode) or the whole pixel screen.
  void ClearScreen();
  /// Moves the cursor (row and column from 1), optionally showing or hiding it.
  void LocateCursor(int row, int column, std::optional<int> cursorVisible = std::nullopt);
  /// Text mode: foreground 0-31 (16 and up blink), background 0-15, border 0-15; graphics: foreground only.
  void SetColor(std::optional<int> foreground, std::optional<int> background = std::nullopt,
                std::optional<int> border = std::nullopt);
  /// Writes a string; the cursor stays after it.
  void PrintText(std::string_view text);
  /// Writes a string, then ends the line.
  void PrintLine(std::string_view text = {});
  /// Writes the number's text and a blank, then ends the line.
  void PrintNumber(float value);
  /// The number as the console prints it: a sign place, then at most 7 significant digits.
  std::string NumberToText(float value);
  /// Prompts, lets the user edit a line and returns one text item; asks again until one is accepted.
  std::string InputLine(std::string_view prompt, bool askMark);
  /// Prompts, lets the user edit a line and returns one number; asks again until one is accepted.
  float InputNumber(std::string_view prompt, bool askMark);
  /// Takes the oldest key off the queue: 1 byte, or 0 and a scan code; "" when none is waiting.
  std::string ReadKeyNoWait();
  /// Waits for a key press that happens after the call, or for 18 x s + s / 5 ticks when s > 0.
  /// Takes nothing off the queue.
  void WaitKeyOrSeconds(int seconds);
  /// Ends the program: silences the speaker and returns to the text mode.
  [[noreturn]] void EndProgram();

  // --- Graphics screen and drawing ---

  void DrawLine(float x1, float y1, float x2, float y2, int colour);
  void DrawCircle(float x, float y, float radius, int colour);
  void FloodFill(float x, float y, int paint, int border);
  /// Runs a string of drawing commands (C, S, B, U, D, L, R) from LastPoint.
  void DrawTurtle(std::string_view commands);

  // --- Tones, timing and random numbers ---

  /// Queues a square-wave tone (frequency 37-32767 Hz, or 0 for silence) of `durationTicks` clock ticks.
  void PlayTone(int frequency, float durationTicks);
  /// The next random number, a multiple of 1/16777216 in [0, 1).
  float Random();
  /// Reseeds the random numbers from the time of day.
  void SeedRandomFromClock();
  /// The program's short delay: counts a single-precision counter from 1 to n.
  void CountingPause(float n);

  // --- The logbook: for the host's records, free and untraced, as no PC operation ---

  /// The pilot signed in for the flight.
  void LogSignIn(std::string_view pilotName, std::string_view callsign) { m_host.PilotSignedIn(pilotName, callsign); }
  /// The flight ended and was rated by `score`.
  void LogRating(float score) { m_host.FlightRated(score); }

  // --- For hosts and tests: not used by the game ---

  Micros Now() const { return m_clock.Now(); }
  // Writes out the trace lines held back, the latest operation's included: they otherwise go out in large pieces.
  void FlushTrace() {
    if (m_trace) m_trace->Flush();
  }
  const Screen& CurrentScreen() const { return m_display.Picture(); }
  const Display& DisplayState() const { return m_display; }
  const Keyboard& KeyboardState() const { return m_keyboard; }

 private:
  // Every operation runs through here: its fixed cost, its trace line, the fault of a bad argument,
  // the cost of the work it did on the screen, and the screen offered to the host.
  template <class Body, class... Args>
  auto Run(Op op, Body&& body, const Args&... args);

  // Charges machine time; every so often lets the host pace the run and bring in input.
  void Spend(std::int64_t nanos);
  // Brings in the input events up to now, and the typematic repeats due by then.
  void Sync();
  // Lets machine time run to `deadline`, taking in input on the way; with `untilPress`, a key press
  // ends the wait early. Returns whether a press came.
  bool Wait(Micros deadline, bool untilPress);
  // Waits until the queue holds a key, then takes it.
  std::string WaitForKey();
  // Charges the characters and video memory the display has worked on since the last charge.
  void SpendScreenWork();
  // Draws with `drawing` (the pixels it touched, from a surface), leaves LastPoint at `end` and charges
  // the pixels.
  template <class Drawing>
  void DrawEndingAt(Point end, Drawing&& drawing);
  // A fault unless the screen is in a graphics mode and `colour` is one of its colours.
  void RequireDrawingColour(int colour) const;
  void Apply(const InputEvent& event);
  // Offers the screen to the host if it changed.
  void Publish();
  void Beep();
  [[noreturn]] void Fault(Op op);
  [[noreturn]] void Break();
  // Ends the program as EndProgram does, with `status`.
  [[noreturn]] void End(int status, std::string message);
  // Line input: the prompt, the edit, the item; again until the item is accepted.
  template <class Parse>
  auto InputItem(std::string_view prompt, bool askMark, Parse&& parse);

  Host& m_host;
  CostTable m_costs;
  Clock m_clock;
  Keyboard m_keyboard;
  Display m_display;
  Speaker m_speaker;
  RandomNumbers m_random;
  AreaFill m_fill;
  std::unique_ptr<TraceWriter> m_trace;
  Micros m_nextSync = 0;
  std::uint64_t m_publishedVersion = ~0ULL;
};

}  // namespace zef
