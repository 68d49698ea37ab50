/*
 * Turns script text into a flat list of commands, one line at a time. ParseScript splits off the
 * first word, checks the arguments and appends through Command and AddStroke, which stamp each
 * entry with its line number. The start time and an early speed go into fields of Script instead
 * of the list, and `started` tells when that early stretch is over. The first unreadable line
 * fills `error` and ends the parse with no script at all.
 */
#include "host/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "console/cp437.h"
#include "console/decimal_text.h"
#include "console/pc_keys.h"

namespace zef {

namespace {

// A carriage return is cut only at the end, where a file with CRLF line ends leaves one.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The upper bound of a million seconds keeps the later conversion small, at most 10^12
// microseconds.
std::optional<double> ParseSeconds(std::string_view text) {
  const std::optional<double> value = ReadDecimal(text);
  if (!value || *value < 0 || *value > 1e6) return std::nullopt;
  return value;
}

// "x3" gives 3; "3", "x", "x0" and "x3a" give nothing, because the number must reach the end of
// the text and be at least 1.
std::optional<int> ParseCount(std::string_view text) {
  if (text.size() < 2 || text[0] != 'x') return std::nullopt;
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > 1'000'000) return std::nullopt;
  return n;
}

// A million key strokes is weeks of typing; a script beyond that is a mistake, not a run.
constexpr std::size_t kMaxCommands = 2'000'000;

// Rounds to the nearest microsecond, so a decimal fraction stored slightly too low does not lose
// one by truncation.
Micros ToMicros(double seconds) { return static_cast<Micros>(std::llround(seconds * 1e6)); }

ScriptCommand Command(ScriptCommand::Kind kind, int line, Micros micros = 0) {
  ScriptCommand c;
  c.kind = kind;
  c.line = line;
  c.micros = micros;
  return c;
}

// One ScriptCommand serves both halves of the stroke: the release is the press with its kind
// changed and its byte count set to 0, as only a press queues bytes. At most two bytes are copied.
void AddStroke(Script& script, int line, const KeyStroke& stroke, bool press, bool release) {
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

}  // namespace

// The length is checked first, so the fixed positions below can be indexed. "01:02:03.45" becomes
// 3,723 seconds and 45 hundredths, that is 3,723,450,000 microseconds.
std::optional<Micros> ParseTimeOfDay(std::string_view text) {
  int h = 0, m = 0, s = 0, hundredths = 0;
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
  auto two = [&](std::size_t at, int& out) {
    // Two digits each: from_chars alone would also take a minus sign.
    for (std::size_t i = at; i < at + 2; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
    }
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + 2, out);
    return ec == std::errc() && end == text.data() + at + 2;
  };
  if (!two(0, h) || !two(3, m) || !two(6, s) || !two(9, hundredths) || h > 23 || m > 59 || s > 59) {
    return std::nullopt;
  }
  return ((static_cast<Micros>(h) * 60 + m) * 60 + s) * 1'000'000 + static_cast<Micros>(hundredths) * 10'000;
}

std::optional<Script> ParseScript(std::string_view text, ScriptError& error) {
  Script script;
  int number = 0;
  bool started = false;  // a command other than start and speed has been read
  std::size_t at = 0;
  // With `<=`, text that ends in a newline yields one last empty line, which is skipped. On a last
  // line without a newline, find gives npos, min cuts it to the size, and `at` then steps past the
  // end and stops the loop.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    ++number;
    // Returns nullopt, so `return fail(...)` both records the line and leaves the parse.
    auto fail = [&](std::string message) {
      error = {number, std::move(message)};
      return std::nullopt;
    };

    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t space = line.find_first_of(" \t");
    const std::string_view command = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
    std::istringstream words{std::string(rest)};
    std::vector<std::string> args;
    for (std::string w; words >> w;) {
      // A comment may follow the arguments; "key #" still names the key.
      if (w.front() == '#' && !((command == "key" || command == "down" || command == "up") && args.empty())) break;
      args.push_back(w);
    }

    // Works on `raw`, because Trim would drop blanks at the end that are meant to be typed. The
    // search for "text" finds the command itself, as only blanks can stand before it.
    if (command == "text") {
      // The rest of the line as typed, blanks included.
      std::string_view typed = raw.substr(raw.find("text") + 4);
      if (!typed.empty()) typed.remove_prefix(1);  // the blank after the command
      if (!typed.empty() && typed.back() == '\r') typed.remove_suffix(1);
      for (char c : Utf8ToCp437(typed)) {
        AddStroke(script, number, {ScanCodeOfCharacter(static_cast<std::uint8_t>(c)), std::string(1, c)}, true, true);
      }
      if (typed.empty()) return fail("text needs the characters to type");
      started = true;
    } else if (command == "key" || command == "down" || command == "up") {
      if (args.empty() || args.size() > 2) return fail(command == "key" ? "usage: key NAME [xN]" : "usage: " + std::string(command) + " NAME");
      const std::optional<KeyStroke> stroke = KeyStrokeByName(args[0]);
      if (!stroke) return fail("no such key: " + args[0]);
      int count = 1;
      if (args.size() == 2) {
        // Only `key` takes a count; a second argument to `down` or `up` ends in the error below.
        const std::optional<int> n = command == "key" ? ParseCount(args[1]) : std::nullopt;
        if (!n) return fail("expected a count such as x3 after the key, not " + args[1]);
        count = *n;
      }
      // Tested before anything is added, at two commands a stroke: x1000000 just fits into an
      // empty script, and one stroke before it makes it too long.
      if (script.commands.size() + 2 * static_cast<std::size_t>(count) > kMaxCommands) {
        return fail("the script holds more than " + std::to_string(kMaxCommands / 2) + " key strokes");
      }
      for (int i = 0; i < count; ++i) AddStroke(script, number, *stroke, command != "up", command != "down");
      started = true;
    } else if (command == "wait" || command == "at") {
      const std::optional<double> seconds = args.size() == 1 ? ParseSeconds(args[0]) : std::nullopt;
      if (!seconds) return fail(std::string(command) + " needs a number of seconds");
      script.commands.push_back(
          Command(command == "wait" ? ScriptCommand::Kind::Wait : ScriptCommand::Kind::At, number, ToMicros(*seconds)));
      started = true;
    } else if (command == "idle") {
      if (!args.empty()) return fail("idle takes no argument");
      script.commands.push_back(Command(ScriptCommand::Kind::Idle, number));
      started = true;
    } else if (command == "snap") {
      if (args.size() != 1) return fail("usage: snap NAME");
      const std::string& name = args[0];
      // A plain file name: no folders, nothing hidden, so a script writes only into the output folder.
      if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") !=
          std::string::npos) {
        return fail("a snap name may hold only letters, digits, - and _");
      }
      script.commands.push_back(
          Command(ScriptCommand::Kind::Snap, number, static_cast<Micros>(script.snapNames.size())));
      script.snapNames.push_back(name);
      started = true;
    } else if (command == "start") {
      // A speed line leaves `started` unset and so may come before this one; a second start line
      // replaces the first.
      if (started) return fail("start must come before any other command");
      const std::optional<Micros> t = args.size() == 1 ? ParseTimeOfDay(args[0]) : std::nullopt;
      if (!t) return fail("start needs a time of day as HH:MM:SS.hh");
      script.startTimeOfDay = t;
    } else if (command == "speed") {
      // ParseSeconds serves here as a plain number reader; the narrower range for a factor is
      // tested next.
      const std::optional<double> f = args.size() == 1 ? ParseSeconds(args[0]) : std::nullopt;
      if (!f || *f < 0.01 || *f > 1000) return fail("speed needs a factor from 0.01 to 1000");
      if (started) {
        // Later in a script, as the player made the PC faster or slower in the window.
        ScriptCommand c = Command(ScriptCommand::Kind::Speed, number);
        c.speed = *f;
        script.commands.push_back(c);
      } else {
        // Until `started` is set, each speed line overwrites the one before.
        script.speed = f;
      }
    } else {
      return fail("unknown command: " + std::string(command));
    }
  }
  return script;
}

}  // namespace zef
