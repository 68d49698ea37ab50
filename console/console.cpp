/*
 * Carries out the console calls of an emulated PC, each charged with the time it would take there.
 * The calls go through Run, which records them in the trace, charges their cost, performs them and
 * shows the host a changed screen. Charging time moves the machine clock and at intervals asks the
 * host for input, so nearly any call may receive a key or the order to quit. The program ends by a
 * ProgramEnd exception, thrown by End or on a quit event, which passes through Run to the caller.
 */
#include "console/console.h"

#include <algorithm>
#include <type_traits>

#include "console/fault.h"
#include "console/input_item.h"
#include "console/line_editor.h"
#include "console/number_format.h"
#include "console/program_end.h"
#include "console/rounding.h"

namespace zef {

namespace {

constexpr Micros kSyncInterval = 1000;  // how often a busy program lets the host pace it and bring keys

// Divides each cost by the speed, dropping fractions of a nanosecond: at speed 2, a cost of 1001
// becomes 500. The speed must be greater than zero.
CostTable Scaled(const CostTable& table, double speed) {
  auto scale = [speed](std::int64_t nanos) { return static_cast<std::int64_t>(static_cast<double>(nanos) / speed); };
  CostTable scaled = table;
  for (auto& cost : scaled.call) cost = scale(cost);
  scaled.character = scale(table.character);
  scaled.pixel = scale(table.pixel);
  scaled.blockByte = scale(table.blockByte);
  scaled.count = scale(table.count);
  return scaled;
}

// Pixel positions are whole numbers within the range of a 16-bit integer.
int Coordinate(float v) { return static_cast<int>(std::clamp<std::int64_t>(RoundHalfEven(v), -32768, 32767)); }

}  // namespace

Console::Console(Host& host, const ConsoleOptions& options)
    : m_host(host), m_costs(Scaled(kPcCosts, options.speed)), m_clock(options.startTimeOfDay) {
  if (options.trace != nullptr) m_trace = std::make_unique<TraceWriter>(*options.trace);
  Publish();
}

Console::~Console() {
  if (m_trace) m_trace->Flush();
}

// The call is recorded with the time before its own cost is charged. A body with a result has it
// traced before the screen work is charged, because that charge may sync with the host and end the
// run.
template <class Body, class... Args>
auto Console::Run(Op op, Body&& body, const Args&... args) {
  if (m_trace) m_trace->Record(Now(), op, args...);
  Spend(m_costs.call[static_cast<std::size_t>(op)]);
  using Result = decltype(body());
  try {
    auto finish = [this] {
      SpendScreenWork();
      Publish();
    };
    if constexpr (std::is_void_v<Result>) {
      body();
      finish();
    } else {
      Result result = body();
      if (m_trace) m_trace->Return(result);
      finish();
      return result;
    }
  } catch (const IllegalFunctionCall&) {
    // Fault ends in End, which throws, so no result is needed on this path. That new ProgramEnd is
    // not caught by the handler below, which belongs to the same try; End has already flushed the
    // trace.
    Fault(op);
  } catch (const ProgramEnd&) {
    if (m_trace) m_trace->Flush();  // the host may end the run in the middle of a call
    throw;
  }
}

// --- Time and input ---

void Console::Spend(std::int64_t nanos) {
  m_clock.Spend(nanos);
  // Sync may apply a quit event and throw, so any code that spends time must be ready to be left
  // at that point.
  if (Now() >= m_nextSync) Sync();
}

void Console::Sync() {
  // One event at a time: the program runs on until its next call into the host before the next
  // event is taken, as the PC runs between two keystrokes.
  InputEvent event;
  if (m_host.WaitForInput(Now(), Now(), event)) Apply(event);
  while (m_keyboard.NextRepeat() <= Now()) m_keyboard.Repeat();
  m_nextSync = Now() + kSyncInterval;
}

// Lets machine time pass until the deadline or, if untilPress is set, until a key press, and tells
// whether one occurred. Presses are noticed by comparing the keyboard's count with its value at
// the start, so keys pressed earlier do not end the wait. The screen is published first so that
// the host shows it during the wait.
bool Console::Wait(Micros deadline, bool untilPress) {
  const std::uint64_t presses = m_keyboard.Presses();
  Publish();
  while (!(untilPress && m_keyboard.Presses() != presses) && Now() < deadline) {
    // Stops at the next key repeat if that comes before the deadline. With the time at 5000, a
    // repeat due at 12000 and a deadline of 20000, the first step runs to 12000, makes the repeat
    // and goes round again.
    const Micros target = std::max(Now(), std::min(deadline, m_keyboard.NextRepeat()));
    InputEvent event;
    if (m_host.WaitForInput(Now(), target, event)) {
      Apply(event);
    } else {
      m_clock.RunTo(target);
      while (m_keyboard.NextRepeat() <= Now()) m_keyboard.Repeat();
    }
  }
  // The host has just been asked for input, so the next sync is due a full interval from now.
  m_nextSync = Now() + kSyncInterval;
  return m_keyboard.Presses() != presses;
}

// Repeats due up to the time of the event are made first, which keeps the keys in order: a release
// at 900 must not cancel a repeat due at 850. The clock then moves to the event, but never
// backwards.
void Console::Apply(const InputEvent& event) {
  while (m_keyboard.NextRepeat() <= event.at) m_keyboard.Repeat();
  m_clock.RunTo(event.at);
  switch (event.kind) {
    case InputEvent::Kind::KeyPress: m_keyboard.Press(event.at, event.key, event.bytes); break;
    case InputEvent::Kind::KeyRelease: m_keyboard.Release(event.key); break;
    // Scaled from the original table, not from the current costs, so that changes do not multiply:
    // speed 2 followed by speed 4 gives 4, not 8.
    case InputEvent::Kind::Speed: m_costs = Scaled(kPcCosts, event.speed); break;
    case InputEvent::Kind::Quit:
      // Leaves without going through End, so the screen keeps its mode and contents.
      m_speaker.Silence();
      m_host.SilenceSpeaker(Now());
      throw ProgramEnd{0, {}};
  }
}

// Charges for the characters and block bytes the display has handled since the last call. Pixels
// are charged by the drawing calls themselves.
void Console::SpendScreenWork() {
  const Display::Work work = m_display.TakeWork();
  Spend(work.characters * m_costs.character + work.blockBytes * m_costs.blockByte);
}

// The keyboard buffer is looked at again after each wait, so a press that put nothing into it does
// not end the loop.
std::string Console::WaitForKey() {
  // The echo of the keys so far takes its time before the next key is read, as on the PC; charged
  // only at the end of the line, it would leave a key that was let go long ago still down.
  SpendScreenWork();
  while (m_keyboard.Empty()) Wait(kForever, true);
  return m_keyboard.Take();
}

void Console::Publish() {
  // The display's version tells whether anything has changed, so calls that leave the screen alone
  // cost the host no redraw.
  if (m_display.Version() == m_publishedVersion) return;
  m_publishedVersion = m_display.Version();
  m_host.ShowScreen(m_display.Picture(), Now());
}

// --- Text screen and keyboard ---

void Console::SetScreenMode(ScreenMode mode) {
  Run(Op::SetScreenMode, [&] {
    // Asking for the current mode does nothing, so the picture stays as it is.
    if (mode != m_display.Mode()) m_display.SwitchMode(mode);
  }, mode);
}

void Console::ClearScreen() {
  Run(Op::ClearScreen, [&] { m_display.Clear(); });
}

void Console::LocateCursor(int row, int column, std::optional<int> cursorVisible) {
  Run(Op::LocateCursor, [&] {
    const ModeGeometry& g = m_display.Geometry();
    // Rows and columns count from 1. Both checks come before the first change, so a refused call
    // leaves the cursor where it was.
    Require(row >= 1 && row <= g.rows && column >= 1 && column <= g.columns);
    Require(!cursorVisible || *cursorVisible == 0 || *cursorVisible == 1);
    m_display.Locate(row, column);
    if (cursorVisible) m_display.SetCursorVisible(*cursorVisible == 1);
  }, row, column, cursorVisible);
}

void Console::SetColor(std::optional<int> foreground, std::optional<int> background, std::optional<int> border) {
  Run(Op::SetColor, [&] {
    auto within = [](const std::optional<int>& v, int highest) { return !v || (*v >= 0 && *v <= highest); };
    // Graphics modes accept just a foreground, up to the mode's highest colour; giving a
    // background or border there is an error.
    if (m_display.IsGraphics()) {
      Require(!background && !border && within(foreground, m_display.Geometry().maxColour));
      if (foreground) m_display.SetTextColour(*foreground);
      return;
    }
    Require(within(foreground, 31) && within(background, 15) && within(border, 15));
    const std::uint8_t a = m_display.TextAttribute();
    // Foregrounds 16 to 31 are colours 0 to 15 with blinking, so 20 is blinking colour 4.
    // Backgrounds repeat after 7, so 12 gives 4. An omitted value keeps what the current attribute
    // holds, but a foreground given below 16 turns blinking off.
    m_display.SetTextAttribute(foreground ? *foreground % 16 : Attribute::Foreground(a),
                               background ? *background % 8 : Attribute::Background(a),
                               foreground ? *foreground >= 16 : Attribute::Blink(a));
    if (border) m_display.SetBorder(*border);
  }, foreground, background, border);
}

void Console::PrintText(std::string_view text) {
  Run(Op::PrintText, [&] { m_display.WriteItem(text); }, text);
}

void Console::PrintLine(std::string_view text) {
  Run(Op::PrintLine, [&] {
    m_display.WriteItem(text);
    m_display.NewLine();
  }, text);
}

void Console::PrintNumber(float value) {
  Run(Op::PrintNumber, [&] {
    m_display.WriteItem(FormatSingle(value) + " ");
    m_display.NewLine();
  }, value);
}

std::string Console::NumberToText(float value) {
  return Run(Op::NumberToText, [&] { return FormatSingle(value); }, value);
}

// Shows the prompt and reads a line until `parse` accepts it, then returns the parsed item. Text
// and number input differ just in the parser passed and the member of the result they use.
template <class Parse>
auto Console::InputItem(std::string_view prompt, bool askMark, Parse&& parse) {
  // The host knows while a line is read, however the reading ends.
  struct LineReading {
    Host& host;
    explicit LineReading(Host& h) : host(h) { host.ReadingLine(true); }
    ~LineReading() { host.ReadingLine(false); }
    LineReading(const LineReading&) = delete;
    LineReading& operator=(const LineReading&) = delete;
  } reading(m_host);
  for (;;) {
    m_display.WriteChars(prompt);
    if (askMark) m_display.WriteChars("? ");
    LineEditor editor(
        m_display, [this] { return WaitForKey(); }, [this] { Beep(); });
    const std::optional<std::string> line = editor.Edit();
    // Break throws, so the line is known to exist from here on.
    if (!line) Break();
    InputItemResult item = parse(*line);
    if (item.verdict == InputItemResult::Verdict::Accepted) return item;
    // One empty row after the entry, then the complaint, then the prompt again.
    m_display.NewLine();
    if (item.verdict == InputItemResult::Verdict::Overflow) {
      m_display.WriteChars("Overflow");
      m_display.NewLine();
    }
    m_display.WriteChars("Redo from start");
    m_display.NewLine();
  }
}

std::string Console::InputLine(std::string_view prompt, bool askMark) {
  return Run(Op::InputLine, [&] { return InputItem(prompt, askMark, ParseTextItem).text; }, prompt, askMark);
}

float Console::InputNumber(std::string_view prompt, bool askMark) {
  return Run(Op::InputNumber, [&] { return InputItem(prompt, askMark, ParseNumberItem).number; }, prompt,
             askMark);
}

std::string Console::ReadKeyNoWait() {
  // The bytes are wrapped in KeyBytes so that the trace receives a type of its own, distinct from
  // the plain string of InputLine. The wrapper is removed again for the caller.
  return Run(Op::ReadKeyNoWait, [&] { return KeyBytes{m_keyboard.Take()}; }).bytes;
}

// Zero seconds means waiting for a key without limit. The key is not taken from the keyboard here.
void Console::WaitKeyOrSeconds(int seconds) {
  Run(Op::WaitKeyOrSeconds, [&] {
    Require(seconds >= 0);
    Micros deadline = kForever;
    if (seconds > 0) {
      // 18 ticks a second and one more for every five seconds, counted from the first tick after now.
      const std::int64_t ticks = 18LL * seconds + RoundHalfEven(static_cast<float>(seconds) / 5.0f);
      // For 10 seconds that is 180 + 2 = 182 ticks. Called during tick 1000, the wait ends at the
      // start of tick 1183, so the part of the current tick still left comes on top.
      deadline = TickStart(TicksAt(Now()) + 1 + ticks);
    }
    Wait(deadline, true);
  }, seconds);
}

void Console::EndProgram() {
  Run(Op::EndProgram, [&] { End(0, {}); });
  End(0, {});  // not reached: the body never returns
}

// --- Graphics screen and drawing ---

void Console::RequireDrawingColour(int colour) const {
  Require(m_display.IsGraphics() && colour >= 0 && colour <= m_display.Geometry().maxColour);
}

template <class Drawing>
void Console::DrawEndingAt(Point end, Drawing&& drawing) {
  // The pixel count returned by the drawing sets its cost. The last point is stored before the
  // time is spent, and it is the end as requested, even where the drawing was clipped.
  const std::int64_t pixels = m_display.Draw(drawing);
  m_display.Graphics().lastPoint = end;
  Spend(pixels * m_costs.pixel);
}

void Console::DrawLine(float x1, float y1, float x2, float y2, int colour) {
  Run(Op::DrawLine, [&] {
    RequireDrawingColour(colour);
    const Point from{Coordinate(x1), Coordinate(y1)};
    const Point to{Coordinate(x2), Coordinate(y2)};
    DrawEndingAt(to, [&](Surface& canvas) { return PlotLine(canvas, from, to, static_cast<std::uint8_t>(colour)); });
  }, x1, y1, x2, y2, colour);
}

void Console::DrawCircle(float x, float y, float radius, int colour) {
  Run(Op::DrawCircle, [&] {
    RequireDrawingColour(colour);
    Require(radius >= 0.0f && radius <= 32767.0f);
    const Point centre{Coordinate(x), Coordinate(y)};
    // 213 / 256 is about 5/6, the height-to-width correction for 320 x 200 on a 4:3 monitor: a
    // radius of 100 reaches 83 rows up and down. Other modes are left unscaled.
    const int aspect = m_display.Mode() == ScreenMode::Graphics320x200 ? 213 : 256;
    const int pixelRadius = static_cast<int>(RoundHalfEven(radius));
    DrawEndingAt(centre, [&](Surface& canvas) {
      return PlotCircle(canvas, centre, pixelRadius, aspect, static_cast<std::uint8_t>(colour));
    });
  }, x, y, radius, colour);
}

void Console::FloodFill(float x, float y, int paint, int border) {
  Run(Op::FloodFill, [&] {
    RequireDrawingColour(paint);
    RequireDrawingColour(border);
    const Point seed{Coordinate(x), Coordinate(y)};
    DrawEndingAt(seed, [&](Surface& canvas) {
      return m_fill.Fill(canvas, seed, static_cast<std::uint8_t>(paint), static_cast<std::uint8_t>(border));
    });
  }, x, y, paint, border);
}

void Console::DrawTurtle(std::string_view commands) {
  Run(Op::DrawTurtle, [&] {
    Require(m_display.IsGraphics());
    const int highest = m_display.Geometry().maxColour;
    // The turtle is handed the graphics state itself and so does not go through DrawEndingAt,
    // which would need an end point known beforehand.
    const std::int64_t pixels = m_display.Draw(
        [&](Surface& canvas) { return RunTurtle(canvas, m_display.Graphics(), highest, commands); });
    Spend(pixels * m_costs.pixel);
  }, commands);
}

// --- Tones, timing and random numbers ---

void Console::PlayTone(int frequency, float durationTicks) {
  Run(Op::PlayTone, [&] {
    Require(durationTicks >= 0.0f && RoundHalfEven(durationTicks) <= 65535);
    // Duration 0 stops the sound at once. It is handled before the frequency is checked, so any
    // frequency is accepted with it.
    if (durationTicks == 0.0f) {
      m_speaker.Silence();
      m_host.SilenceSpeaker(Now());
      return;
    }
    Require(frequency == 0 || (frequency >= 37 && frequency <= 32767));
    const std::int64_t steps = Speaker::StepsFor(durationTicks);
    // A duration too short to make a single step is dropped without waiting for the speaker.
    if (steps == 0) return;
    // Holds the program until the speaker can take another tone. Keys that arrive meanwhile are
    // applied but do not cut the wait short.
    Wait(m_speaker.ReadyAt(Now()), false);
    m_host.QueueTone(m_speaker.Queue(Now(), frequency, steps));
  }, frequency, durationTicks);
}

float Console::Random() {
  return Run(Op::Random, [&] { return m_random.Next(); });
}

void Console::SeedRandomFromClock() {
  // The time of day advances once per tick, so two calls within the same tick seed with the same
  // number.
  Run(Op::SeedRandomFromClock, [&] { m_random.Seed(m_clock.TimeOfDaySeconds()); });
}

void Console::CountingPause(float n) {
  // Time is spent one count at a time, which lets the host pace the loop and deliver input while
  // it runs. A value below 1 makes no pass, and 2.5 makes two.
  Run(Op::CountingPause, [&] {
    // A real loop over a single-precision counter, as the console runs it.
    for (float count = 1.0f; count <= n; count += 1.0f) Spend(m_costs.count);
  }, n);
}

// --- The end ---

void Console::Beep() {
  // The BIOS beep: 800 Hz for about a quarter of a second.
  m_host.QueueTone(m_speaker.Queue(Now(), 800, 146));
}

// Reports the failed call on a line of its own, waits for a key and ends with status 1. It never
// returns. In a graphics mode the message is shown there, as End changes the mode after the key.
void Console::Fault(Op op) {
  if (m_display.Column() != 1) m_display.NewLine();
  const std::string message = std::string("Illegal function call in ") + OpName(op);
  m_display.WriteChars(message);
  m_display.NewLine();
  m_display.WriteChars("Hit any key to return to system");
  Wait(kForever, true);
  End(1, message);
}

void Console::Break() {
  m_display.WriteChars("*Break*");
  m_display.NewLine();
  m_display.WriteChars("Hit any key to return to system");
  Wait(kForever, true);
  End(1, "*Break*");
}

// The screen goes back to text with a visible cursor before it is published, so that is the last
// picture the host is given. The trace is flushed before the throw, as nothing after it runs.
void Console::End(int status, std::string message) {
  m_speaker.Silence();
  m_host.SilenceSpeaker(Now());
  if (m_display.IsGraphics()) m_display.SwitchMode(ScreenMode::Text80x25);
  m_display.SetCursorVisible(true);
  Publish();
  if (m_trace) m_trace->Flush();
  throw ProgramEnd{status, std::move(message)};
}

}  // namespace zef
