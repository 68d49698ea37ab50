/*
 * Turns the text of a key script into the flat list of commands in a Script. ParseScript goes
 * through it line by line: SplitLine cuts a line into its command and words, kCommands gives the
 * function that reads it, and that function adds to the ScriptReader they share or returns a
 * failure, which ends the parse. Those failures name no place; ParseScript puts the source and
 * line number in front. The order of lines matters through `started`: once it is set, start is
 * refused and speed becomes a command of the run instead of a setting.
 */
#include "host/script/reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "console/cp437.h"
#include "console/decimal_text.h"
#include "console/pc_keys.h"
#include "host/script/shown_text.h"
#include "host/script/time_and_speed.h"

namespace zef {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::optional<double> ParseSeconds(std::string_view text) {
  const std::optional<double> value = ReadDecimal(text);
  if (!value || *value < 0 || *value > kMaxScriptMicros / 1e6) return std::nullopt;
  return value;
}

// The whole word must be read: "x3" gives 3, while "x3a" stops short of the end, "x-1" falls below
// 1 and a number too big for an int sets `ec`; each of these gives nothing.
std::optional<int> ParseCount(std::string_view text) {
  if (text.size() < 2 || text[0] != 'x') return std::nullopt;
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > 1'000'000) return std::nullopt;
  return n;
}

// A million key strokes is weeks of typing; a script beyond that is a mistake, not a run.
constexpr std::size_t kMaxCommands = 2'000'000;

// Rounds instead of truncating, since seconds times a million may land just below the whole number
// meant and would lose a microsecond.
Micros ToMicros(double seconds) { return static_cast<Micros>(std::llround(seconds * 1e6)); }

ScriptCommand Command(ScriptCommand::Kind kind, int line, Micros micros = 0) {
  ScriptCommand c;
  c.kind = kind;
  c.line = line;
  c.micros = micros;
  return c;
}

// One command object serves both halves: it is added as the press, then turned into the release
// and added again. Its byte count goes back to 0, so Bytes() is empty for a release though the
// array still holds the characters.
void AddStroke(Script& script, int line, const InputEvent& stroke, bool press, bool release) {
  ScriptCommand c = Command(ScriptCommand::Kind::Press, line);
  c.key = stroke.key;
  if (press) {
    c.byteCount = static_cast<std::uint8_t>(std::min<std::size_t>(stroke.bytes.size(), 2));
    std::copy_n(stroke.bytes.begin(), c.byteCount, c.bytes.begin());
    script.commands.push_back(c);
  }
  if (release) {
    c.kind = ScriptCommand::Kind::Release;
    c.byteCount = 0;
    script.commands.push_back(c);
  }
}

// One line of a script, split into its command and its words.
struct ScriptLine {
  int number = 0;
  std::string_view raw;  // as written, for `text`
  std::string_view command;
  std::vector<std::string> args;
};

// `raw` and `command` are views into the script's text, which must outlive the result; the words
// are copies. A blank or comment line comes back with an empty command, which ParseScript skips.
ScriptLine SplitLine(std::string_view raw, int number) {
  ScriptLine out{number, raw, {}, {}};
  const std::string_view line = Trim(raw);
  if (line.empty() || line.front() == '#') return out;
  const std::size_t space = line.find_first_of(" \t");
  out.command = line.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
  const bool namesAKey = out.command == "key" || out.command == "down" || out.command == "up";
  // The words, apart by the blanks of the C locale.
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  for (std::size_t at = rest.find_first_not_of(kBlanks); at != std::string_view::npos;
       at = rest.find_first_not_of(kBlanks, at)) {
    // With no blank left, find_first_of gives npos and substr stops at the end of `rest`. From
    // "key a x3 # thrice" the words are "a" and "x3".
    const std::string_view w = rest.substr(at, rest.find_first_of(kBlanks, at) - at);
    // A comment may follow the arguments; "key #" still names the key.
    if (w.front() == '#' && !(namesAKey && out.args.empty())) break;
    out.args.emplace_back(w);
    at += w.size();
  }
  return out;
}

struct ScriptReader {
  Script script;
  bool started = false;  // a command other than start and speed has been read
};

// Works on the raw line because the split words have lost their blanks and stop at a '#'. With two
// blanks after the command, "text  a # b" types " a # b".
Result<void> ReadText(ScriptReader& reader, const ScriptLine& line) {
  // The rest of the line as typed, blanks included.
  std::string_view typed = line.raw.substr(line.raw.find("text") + 4);
  if (!typed.empty()) typed.remove_prefix(1);  // the blank after the command
  if (!typed.empty() && typed.back() == '\r') typed.remove_suffix(1);
  if (typed.empty()) return Failure{"text needs the characters to type"};
  for (char c : Utf8ToCp437(typed)) {
    const InputEvent stroke{.key = ScanCodeOfCharacter(static_cast<std::uint8_t>(c)), .bytes = std::string(1, c)};
    AddStroke(reader.script, line.number, stroke, true, true);
  }
  return {};
}

// Reads key, down and up alike. Only key takes a count; a second word after down or up fails with
// the same message as a bad count.
Result<void> ReadKey(ScriptReader& reader, const ScriptLine& line) {
  const bool key = line.command == "key";
  if (line.args.empty() || line.args.size() > 2) {
    return Failure{key ? "usage: key NAME [xN]" : "usage: " + std::string(line.command) + " NAME"};
  }
  const std::optional<InputEvent> stroke = KeyStrokeByName(line.args[0]);
  if (!stroke) return Failure{"no such key: " + ShownText(line.args[0])};
  int count = 1;
  if (line.args.size() == 2) {
    const std::optional<int> n = key ? ParseCount(line.args[1]) : std::nullopt;
    if (!n) return Failure{"expected a count such as x3 after the key, not " + ShownText(line.args[1])};
    count = *n;
  }
  // Checked before the loop, so a refused line adds nothing. It reckons two commands a stroke even
  // for down and up, which add one. "key a x1000000" just fits an empty script: 0 + 2,000,000 does
  // not exceed the limit.
  if (reader.script.commands.size() + 2 * static_cast<std::size_t>(count) > kMaxCommands) {
    return Failure{"the script holds more than " + std::to_string(kMaxCommands / 2) + " key strokes"};
  }
  for (int i = 0; i < count; ++i) {
    AddStroke(reader.script, line.number, *stroke, line.command != "up", line.command != "down");
  }
  return {};
}

Result<void> ReadWait(ScriptReader& reader, const ScriptLine& line) {
  const std::optional<double> seconds = line.args.size() == 1 ? ParseSeconds(line.args[0]) : std::nullopt;
  if (!seconds) return Failure{std::string(line.command) + " needs a number of seconds"};
  const auto kind = line.command == "wait" ? ScriptCommand::Kind::Wait : ScriptCommand::Kind::At;
  reader.script.commands.push_back(Command(kind, line.number, ToMicros(*seconds)));
  return {};
}

Result<void> ReadIdle(ScriptReader& reader, const ScriptLine& line) {
  if (!line.args.empty()) return Failure{"idle takes no argument"};
  reader.script.commands.push_back(Command(ScriptCommand::Kind::Idle, line.number));
  return {};
}

Result<void> ReadSnap(ScriptReader& reader, const ScriptLine& line) {
  if (line.args.size() != 1) return Failure{"usage: snap NAME"};
  const std::string& name = line.args[0];
  // A plain file name: no folders, nothing hidden, so a script writes only into the output folder.
  if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") != std::string::npos) {
    return Failure{"a snap name may hold only letters, digits, - and _"};
  }
  ScriptCommand c = Command(ScriptCommand::Kind::Snap, line.number);
  // The index is taken before the name is added, so it is the place the name is about to get. A
  // name used twice gets an entry for each use.
  c.snap = static_cast<std::uint32_t>(reader.script.snapNames.size());
  reader.script.commands.push_back(c);
  reader.script.snapNames.push_back(name);
  return {};
}

// Since start and speed leave `started` unset, either may come first, and a second start before
// the run replaces the first.
Result<void> ReadStart(ScriptReader& reader, const ScriptLine& line) {
  if (reader.started) return Failure{"start must come before any other command"};
  const std::optional<Micros> t = line.args.size() == 1 ? ParseTimeOfDay(line.args[0]) : std::nullopt;
  if (!t) return Failure{"start needs a time of day as HH:MM:SS.hh"};
  reader.script.startTimeOfDay = t;
  return {};
}

Result<void> ReadSpeed(ScriptReader& reader, const ScriptLine& line) {
  const std::optional<double> f = line.args.size() == 1 ? ParseSpeed(line.args[0]) : std::nullopt;
  if (!f) return Failure{"speed needs a factor from " + SpeedRangeText()};
  if (!reader.started) {
    reader.script.speed = f;
    return {};
  }
  // Later in a script, as the player made the PC faster or slower in the window.
  ScriptCommand c = Command(ScriptCommand::Kind::Speed, line.number);
  c.speed = *f;
  reader.script.commands.push_back(c);
  return {};
}

struct CommandEntry {
  std::string_view name;
  Result<void> (*read)(ScriptReader&, const ScriptLine&);
  bool startsTheRun;  // start and speed may stand before it, not after
};

constexpr CommandEntry kCommands[] = {
    {"text", ReadText, true},    {"key", ReadKey, true},      {"down", ReadKey, true},  {"up", ReadKey, true},
    {"wait", ReadWait, true},    {"at", ReadWait, true},      {"idle", ReadIdle, true}, {"snap", ReadSnap, true},
    {"start", ReadStart, false}, {"speed", ReadSpeed, false},
};

}  // namespace

Result<Script> ParseScript(std::string_view text, std::string_view source) {
  ScriptReader reader;
  int number = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    // A last line without '\n' ends at the text's end; `at` then becomes size + 1 and the loop
    // stops. Empty text yields one empty line and so an empty script, not a failure.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    ScriptLine line = SplitLine(text.substr(at, end - at), ++number);
    at = end + 1;
    if (line.command.empty()) continue;
    const auto* entry = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const CommandEntry& e) { return e.name == line.command; });
    const Result<void> read = entry == std::end(kCommands) ? Failure{"unknown command: " + ShownText(line.command)}
                                                           : entry->read(reader, line);
    if (!read) return Failure{std::string(source) + ":" + std::to_string(number) + ": " + read.Error()};
    // Set after the line was read, so a reading function sees only what the lines before it did.
    if (entry->startsTheRun) reader.started = true;
  }
  return std::move(reader.script);
}

ConsoleOptions ScriptOptions(const Script& script, ConsoleOptions defaults) {
  if (script.startTimeOfDay) defaults.startTimeOfDay = *script.startTimeOfDay;
  if (script.speed) defaults.speed = *script.speed;
  return defaults;
}

}  // namespace zef
