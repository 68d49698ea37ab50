// Random keystrokes at line input, through the console on the headless host and straight into the
// line editor. Neither may leave the grid or let a line grow past 255 characters, the item rules must
// hold for every line typed, and when each key reaches a waiting editor the two must return the same
// items.
//
// Input: a flags byte (screen mode, question mark, prompt, timed keys), the start row and column, a
// byte whose bits choose a number or a text for each item, then the keys: 00 X is the extended key
// 0 X, any other byte is itself. With timed keys, E0 X holds X down, E1 X waits (X + 1) x 10 ms and
// E2 lets the held key go, so that keys repeat, queue up and are dropped as on the PC.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "console/input_item.h"
#include "console/line_editor.h"
#include "console/number_format.h"
#include "console/program_end.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"

namespace zef::testing {
namespace {

using Verdict = InputItemResult::Verdict;
using Item = std::variant<float, std::string>;

constexpr Micros kMaxTime = 100'000LL * 1'000'000;  // far beyond the longest waits an input can ask for

void CheckTextItem(std::string_view line) {
  const InputItemResult item = ParseTextItem(line);
  ZEF_FUZZ_CHECK(item.verdict != Verdict::Overflow);
  if (item.verdict == Verdict::Rejected) {
    ZEF_FUZZ_CHECK(item.text.empty());
    return;
  }
  ZEF_FUZZ_CHECK(line.find(item.text) != std::string_view::npos);
  const std::size_t first = line.find_first_not_of(" \t");
  const bool quoted = first != std::string_view::npos && line[first] == '"';
  if (quoted) {
    ZEF_FUZZ_CHECK(item.text.find('"') == std::string::npos);
  } else {
    ZEF_FUZZ_CHECK(item.text.find(',') == std::string::npos);
    ZEF_FUZZ_CHECK(item.text.empty() || (item.text.front() != ' ' && item.text.front() != '\t' &&
                                         item.text.back() != ' '));
  }
  // Blanks before the item are skipped, and blanks after it are allowed unless a quote is left open.
  // Appended, not " " + std::string(line): GCC 12 at -O3 sees an overlap in that insert (-Wrestrict).
  if (!quoted || line.find('"', first + 1) != std::string_view::npos) {
    const InputItemResult padded = ParseTextItem(std::string(" ").append(line).append("  "));
    ZEF_FUZZ_CHECK(padded.verdict == Verdict::Accepted && padded.text == item.text);
  }
}

bool SameNumber(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckNumberItem(std::string_view line) {
  const InputItemResult item = ParseNumberItem(line);
  ZEF_FUZZ_CHECK(item.text.empty());
  if (item.verdict != Verdict::Accepted) {
    ZEF_FUZZ_CHECK(item.number == 0.0f);
    return;
  }
  ZEF_FUZZ_CHECK(std::isfinite(item.number));
  const InputItemResult padded = ParseNumberItem(std::string(" ").append(line).append(" "));
  ZEF_FUZZ_CHECK(padded.verdict == Verdict::Accepted && SameNumber(padded.number, item.number));
  // What the program prints of a number reads back as that number, to its seven digits.
  const InputItemResult again = ParseNumberItem(FormatSingle(item.number));
  ZEF_FUZZ_CHECK(again.verdict == Verdict::Accepted);
  ZEF_FUZZ_CHECK(std::fabs(again.number - item.number) <= 1e-6f * std::fabs(item.number) + 1e-44f);
}

std::optional<Item> Accept(std::string_view line, bool number) {
  const InputItemResult item = number ? ParseNumberItem(line) : ParseTextItem(line);
  if (item.verdict != Verdict::Accepted) return std::nullopt;
  if (number) return Item{item.number};
  return Item{item.text};
}

bool SameItem(const Item& a, const Item& b) {
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) return SameNumber(*x, std::get<float>(b));
  return std::get<std::string>(a) == std::get<std::string>(b);
}

struct Plan {
  ScreenMode mode = ScreenMode::Text80x25;
  int row = 1;
  int column = 1;
  bool askMark = false;
  std::string prompt;
  std::uint8_t kinds = 0;  // bit i % 8: item i is a number
  bool timed = false;
  std::vector<std::string> presses;  // every key typed, in order
  Script script;

  bool NumberAt(std::size_t item) const { return ((kinds >> (item % 8)) & 1) != 0; }
};

Plan Decode(Bytes& in) {
  Plan plan;
  const std::uint8_t flags = in.Next();
  constexpr ScreenMode kModes[] = {ScreenMode::Text80x25, ScreenMode::Graphics640x480, ScreenMode::Graphics320x200};
  plan.mode = kModes[(flags & 3) % 3];
  plan.askMark = (flags & 4) != 0;
  const std::string prompts[] = {"", "Enter your name Pilot: ", std::string(70, 'p'), std::string(300, 'q')};
  plan.prompt = prompts[(flags >> 3) & 3];
  plan.timed = (flags & 0x20) != 0;
  const ModeGeometry g = GeometryOf(plan.mode);
  plan.row = in.Next() % g.rows + 1;
  plan.column = in.Next() % g.columns + 1;
  plan.kinds = in.Next();

  using Kind = ScriptCommand::Kind;
  std::vector<ScriptCommand>& commands = plan.script.commands;
  std::uint16_t held = 0;
  while (!in.Empty()) {
    const std::uint8_t b = in.Next();
    if (plan.timed && b == 0xE0) {
      const std::string key(1, static_cast<char>(in.Next()));
      held = static_cast<std::uint16_t>(0x100 | static_cast<std::uint8_t>(key[0]));
      commands.push_back(Command(Kind::Press, held, key));
      plan.presses.push_back(key);
      continue;
    }
    if (plan.timed && b == 0xE1) {
      commands.push_back(Command(Kind::Wait, 0, {}, (in.Next() + 1) * 10'000LL));
      continue;
    }
    if (plan.timed && b == 0xE2) {
      commands.push_back(Command(Kind::Release, held));
      continue;
    }
    std::string key(1, static_cast<char>(b));
    std::uint16_t code = b;
    if (b == 0) {
      key += static_cast<char>(in.Next());
      code = static_cast<std::uint16_t>(0xE000 | static_cast<std::uint8_t>(key[1]));
    }
    // Without timing, each key reaches a waiting editor, as when a person types.
    if (!plan.timed) commands.push_back(Command(Kind::Idle));
    commands.push_back(Command(Kind::Press, code, key));
    commands.push_back(Command(Kind::Release, code));
    plan.presses.push_back(key);
  }
  // A key held to the end would repeat for ever.
  if (held != 0) commands.push_back(Command(Kind::Release, held));
  return plan;
}

void CheckScreen(const Screen& screen) {
  const ModeGeometry g = GeometryOf(screen.mode);
  ZEF_FUZZ_CHECK(screen.cursorRow >= 1 && screen.cursorRow <= g.rows);
  ZEF_FUZZ_CHECK(screen.cursorColumn >= 1 && screen.cursorColumn <= g.columns);
}

void CheckCursor(const Display& display) {
  ZEF_FUZZ_CHECK(display.Row() >= 1 && display.Row() <= display.Geometry().rows);
  // One past the last column is the pending wrap after a full row.
  ZEF_FUZZ_CHECK(display.Column() >= 1 && display.Column() <= display.Geometry().columns + 1);
  CheckScreen(display.Picture());
}

// The headless host, with a look at the console each time the program calls out.
class CheckingHost final : public Host {
 public:
  explicit CheckingHost(Script script) : m_inner(std::move(script), HeadlessOptions{kMaxTime}) {}
  void Watch(const Console& console) { m_console = &console; }

  bool WaitForInput(Micros now, Micros deadline, InputEvent& event) override {
    if (m_console != nullptr) CheckCursor(m_console->DisplayState());
    return m_inner.WaitForInput(now, deadline, event);
  }
  void ShowScreen(const Screen& screen, Micros time) override {
    CheckScreen(screen);
    m_inner.ShowScreen(screen, time);
  }
  void QueueTone(const ToneSegment&) override {}  // the beeps would only pile up
  void SilenceSpeaker(Micros time) override { m_inner.SilenceSpeaker(time); }

 private:
  HeadlessHost m_inner;
  const Console* m_console = nullptr;
};

struct Outcome {
  std::vector<Item> items;
  int status = -1;  // how the program ended; -1 for the editor alone
  bool broke = false;
  std::size_t keysUsed = 0;
};

struct OutOfKeys {};

// The editor alone, with the console's prompts and complaints around it.
Outcome EditDirectly(const Plan& plan) {
  Outcome outcome;
  Display display;
  if (plan.mode != ScreenMode::Text80x25) display.SwitchMode(plan.mode);
  display.Locate(plan.row, plan.column);
  auto nextKey = [&]() -> std::string {
    CheckCursor(display);
    if (outcome.keysUsed == plan.presses.size()) throw OutOfKeys{};
    return plan.presses[outcome.keysUsed++];
  };
  try {
    for (std::size_t item = 0;; ++item) {
      for (;;) {
        display.WriteChars(plan.prompt);
        if (plan.askMark) display.WriteChars("? ");
        LineEditor editor(display, nextKey, [] {});
        const std::optional<std::string> line = editor.Edit();
        CheckCursor(display);
        if (!line) {
          outcome.broke = true;
          return outcome;
        }
        ZEF_FUZZ_CHECK(line->size() <= LineEditor::kMaxLength);
        CheckTextItem(*line);
        CheckNumberItem(*line);
        if (std::optional<Item> accepted = Accept(*line, plan.NumberAt(item))) {
          outcome.items.push_back(std::move(*accepted));
          break;
        }
        display.NewLine();
        display.WriteChars("Redo from start");
        display.NewLine();
      }
    }
  } catch (const OutOfKeys&) {
  }
  return outcome;
}

Outcome EditOnTheConsole(const Plan& plan) {
  Outcome outcome;
  StringSink trace;
  ConsoleOptions options;
  options.trace = &trace;
  CheckingHost host(plan.script);
  Console console(host, options);
  host.Watch(console);
  try {
    if (plan.mode != ScreenMode::Text80x25) console.SetScreenMode(plan.mode);
    console.LocateCursor(plan.row, plan.column);
    for (std::size_t item = 0;; ++item) {
      if (plan.NumberAt(item)) {
        const float number = console.InputNumber(plan.prompt, plan.askMark);
        ZEF_FUZZ_CHECK(std::isfinite(number));
        outcome.items.emplace_back(number);
      } else {
        std::string text = console.InputLine(plan.prompt, plan.askMark);
        ZEF_FUZZ_CHECK(text.size() <= LineEditor::kMaxLength);
        outcome.items.emplace_back(std::move(text));
      }
    }
  } catch (const ProgramEnd& end) {
    outcome.status = end.status;
  }
  CheckCursor(console.DisplayState());
  CheckTrace(trace.Text());
  return outcome;
}

}  // namespace
}  // namespace zef::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zef::testing;
  Bytes in(data, size);
  const Plan plan = Decode(in);
  const Outcome direct = EditDirectly(plan);
  const Outcome console = EditOnTheConsole(plan);
  // Only 3 (the keys ran out while it waits) and 1 (a break, then a key) end a line input.
  ZEF_FUZZ_CHECK(console.status == 3 || console.status == 1);
  if (!plan.timed) {
    ZEF_FUZZ_CHECK(console.items.size() == direct.items.size());
    for (std::size_t i = 0; i < direct.items.size(); ++i) ZEF_FUZZ_CHECK(SameItem(console.items[i], direct.items[i]));
    const bool keyAfterBreak = direct.broke && direct.keysUsed < plan.presses.size();
    ZEF_FUZZ_CHECK(console.status == (keyAfterBreak ? 1 : 3));
  }
  // The item rules on the raw bytes too, control characters and all.
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  CheckTextItem(raw);
  CheckNumberItem(raw);
  return 0;
}
