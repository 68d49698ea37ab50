/*
 * Turns the program's arguments into a CommandLine, or into one message saying what is wrong with
 * them. ParseCommandLine looks each argument up in the kOptions table, whose functions check a
 * value and store it, and then refuses options that do not go together. The table's functions
 * leave the option's name out of their messages, because ParseCommandLine puts it in front. The
 * help text is written by hand next to the table, so a change to an option's name or range has to
 * be made in both.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "console/decimal_text.h"
#include "host/script/time_and_speed.h"

namespace zef {

namespace {

// What an option says of a value that is no number in its range.
Failure NotANumberIn(const std::string& range, const std::string& text) {
  return Failure{"needs a number from " + range + ", not '" + text + "'"};
}

// A number from `low` to `high`, or the message that says what the option needs.
Result<double> NumberIn(const std::string& text, int low, int high) {
  const std::optional<double> value = ReadDecimal(text);
  // Both ends of the range are allowed. The test for a missing value comes first, since *value may
  // only be read when there is one.
  if (!value || *value < low || *value > high) {
    return NotANumberIn(std::to_string(low) + " to " + std::to_string(high), text);
  }
  return *value;
}

// One row of the option table: how an option is spelled, whether the next argument belongs to it,
// and what it does to the CommandLine.
struct OptionEntry {
  std::string_view name;
  std::string_view alias;
  // When false, apply is still called, with an empty string that the flag's function ignores.
  bool takesValue;
  // A plain function pointer, so the functions in the table capture nothing and reach their state
  // only through `line`. A failure holds the rest of a sentence that starts with the option, such
  // as "needs a number from 1 to 16, not '20'".
  Result<void> (*apply)(CommandLine& line, const std::string& value);
};

// A new option needs a row here, a field in CommandLine for its function to set, and its lines in
// UsageText. Rules that involve two options belong at the end of ParseCommandLine, because a
// function here runs before the later arguments have been read.
constexpr OptionEntry kOptions[] = {
    {"--help", "-h", false,
     [](CommandLine& line, const std::string&) -> Result<void> {
       line.help = true;
       return {};
     }},
    {"--version", "", false,
     [](CommandLine& line, const std::string&) -> Result<void> {
       line.version = true;
       return {};
     }},
    {"--script", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       line.script = value;
       return {};
     }},
    {"--out", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       line.outDir = value;
       return {};
     }},
    {"--record", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       line.record = value;
       return {};
     }},
    {"--replay", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       line.replay = value;
       return {};
     }},
    {"--share", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       line.share = value;
       return {};
     }},
    {"--hall-of-fame", "", false,
     [](CommandLine& line, const std::string&) -> Result<void> {
       line.hallOfFame = true;
       return {};
     }},
    {"--send", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       line.send = value;
       return {};
     }},
    {"--challenge", "", false,
     [](CommandLine& line, const std::string&) -> Result<void> {
       line.challenge = true;
       return {};
     }},
    {"--server", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       // AddressOf in the hall client looks for "://" to find where the host starts, so an address
       // without a scheme must not get past this point. The comparison is case-sensitive.
       if (!value.starts_with("http://") && !value.starts_with("https://")) {
         return Failure{"needs the hall of fame's address, http://... or https://..., not '" + value + "'"};
       }
       line.server = value;
       return {};
     }},
    {"--import", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       line.importFile = value;
       return {};
     }},
    {"--page", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       // The link's own fragment follows the address.
       if (value.empty() || value.find('#') != std::string::npos) {
         return Failure{"needs a web address without a fragment, not '" + value + "'"};
       }
       line.page = value;
       return {};
     }},
    {"--start-time", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       const std::optional<Micros> t = ParseTimeOfDay(value);
       if (!t) return Failure{"needs a time of day as HH:MM:SS.hh, not '" + value + "'"};
       // ParseTimeOfDay gives the time in microseconds, the unit that the machine's clock and the
       // scripts share.
       line.startTimeOfDay = *t;
       // The time has a default, so its value alone cannot show whether the player chose it.
       // RunWindow takes the local time of day unless this is set, and ParseCommandLine uses it to
       // refuse --start-time with --challenge.
       line.startTimeGiven = true;
       return {};
     }},
    {"--max-time", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       const Result<double> s = NumberIn(value, 0, 1'000'000);
       // The error has to be wrapped again, as NumberIn's Result<double> is another type than the
       // Result<void> returned here.
       if (!s) return Failure{s.Error()};
       // Seconds become microseconds, so 1.5 is stored as 1500000. Rounding keeps a product that
       // falls just under a whole number in floating point from losing a microsecond, which a
       // plain cast would cut off.
       line.maxTime = static_cast<Micros>(std::llround(*s * 1e6));
       return {};
     }},
    {"--speed", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       const std::optional<double> f = ParseSpeed(value);
       // The range in the message comes from SpeedRangeText, so that no limits for the speed are
       // spelled out in this table.
       if (!f) return NotANumberIn(SpeedRangeText(), value);
       line.speed = *f;
       line.speedGiven = true;
       return {};
     }},
    {"--scale", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       const Result<double> n = NumberIn(value, 1, 16);
       if (!n) return Failure{n.Error()};
       // The cast drops any fraction, so 2.9 gives 2. The range was checked before that, on the
       // full number: 16.5 is refused, not cut down to 16.
       line.scale = static_cast<int>(*n);
       return {};
     }},
    {"--volume", "", true,
     [](CommandLine& line, const std::string& value) -> Result<void> {
       const Result<double> n = NumberIn(value, 0, 100);
       if (!n) return Failure{n.Error()};
       // Cut to a whole number like --scale: 49.9 gives 49.
       line.volume = static_cast<int>(*n);
       return {};
     }},
    {"--fullscreen", "", false,
     [](CommandLine& line, const std::string&) -> Result<void> {
       line.fullscreen = true;
       return {};
     }},
    {"--integer-scale", "", false,
     [](CommandLine& line, const std::string&) -> Result<void> {
       line.integerScale = true;
       return {};
     }},
    {"--mute", "", false,
     [](CommandLine& line, const std::string&) -> Result<void> {
       line.mute = true;
       return {};
     }},
};

}  // namespace

// ZEF_PAGE_URL has to be a macro for a string literal: UsageText joins it to the literals around
// it at compile time.
const char* DefaultPageAddress() { return ZEF_PAGE_URL; }

const char* UsageText() {
  // The text is one string made of adjacent literals: the raw string is closed before ZEF_PAGE_URL
  // and opened again after it. The parenthesis that follows the reopening is text, and closes
  // "(default:". Within the raw parts, a closing parenthesis directly followed by a double quote
  // would end the string early. The defaults quoted here, such as volume 50, repeat the initial
  // values in CommandLine and have to change with them.
  return R"(Usage: zefpilot [OPTION]...
Fly a ZEF starfighter through an asteroid field, on an emulated PC with a VGA display.
With no options the game plays in a window, with sound.

Window:
  --scale N          window size as N times 320 x 240 (default: about 3)
  --fullscreen       start in fullscreen (Alt+Enter or F11 toggles it)
  --integer-scale    scale by whole multiples only
  --volume N         speaker volume, 0 to 100 (default 50)
  --mute             no sound
  --record FILE      write the keys pressed as a script that --script replays (every window
                     run is also recorded in the data folder; see Recordings below)

Headless (no window, no sound device, virtual time):
  --script FILE      take the keys from FILE and run as fast as the machine allows
  --out DIR          write screen.png, screen.json, trace.jsonl, audio.wav and snaps into DIR
  --max-time S       stop after S seconds of machine time (default 3600)

Replays:
  --share FILE       print the replay link of the recording in FILE: the page's address with a
                     fragment that carries the recording, for anyone to play in the page
  --page URL         the page's address for --share and --hall-of-fame (default:
                     )" ZEF_PAGE_URL R"()
  --replay LINK      play a replay link (or a file that holds a recording or a link) in the
                     window: the recording's keys at their times, the player's keys only leave
                     (Esc); with --out, headless as --script plays it. A replay that ends at
                     another time or with another status than recorded says so, status 1
  --hall-of-fame     list the ten best flights flown in the window, each with its replay link,
                     once its replay has flown to the score it claims
  --hall-of-fame --import FILE   merge a hall of fame that the page exported into the window's,
                     each flight checked by its replay; says what entered, what was refused
                     and why, and which flights the file gives twice

Everyone's hall of fame (zefpilot-server):
  --send LINK --server URL   send a replay link (or a file that holds a recording or a link) to
                     the hall at URL, which replays it before it ranks it; prints its place, or
                     the reason it was refused (status 2)
  --challenge --server URL   play the flight of the day in the window: the program starts at
                     the day's start time of day, the same for everyone, as the hall at URL says

Both:
  --start-time HH:MM:SS.hh   the time of day when the program starts, which seeds the game's
                     random numbers (default: the local time of day in a window, so each game
                     differs; 12:00:00.00 headless, where a script's start command overrides it)
  --speed F          how fast the emulated PC is, 1 being a PC of the period (default 1)
  --help             show this help and exit
  --version          show the version and exit

In the window: F12 saves a screenshot, Ctrl+F11 and Ctrl+F12 make the PC slower and faster,
Pause stops the program until the next key. A game controller's d-pad or left stick are the
arrow keys, A is Space, Start is Enter, B is Esc; where the program reads a line, a pad player
types on an on-screen keyboard (A types, B erases, X the case, Y a space, Start ends the line).

Script commands, one a line (# starts a comment):
  key NAME [xN]   press and release a key (a character, Enter, Esc, Space, Up, F1, Ctrl+C, Kp8, ...)
  down NAME, up NAME   hold a key down, let it go
  text CHARACTERS      type the rest of the line
  wait S, at S         let S seconds pass; let machine time run to S
  idle                 run until the program waits for a key with no time limit
  snap NAME            write NAME.png and NAME.json now
  start HH:MM:SS.hh   before any other command: the time of day at the start
  speed F              the PC's speed: from the start, or from that moment on

Recordings: each window run is written, as --record writes it, into
$XDG_DATA_HOME/zefpilot/runs/ (~/.local/share/zefpilot/runs/ without it) as
NNNNNN-YYYYMMDD-HHMMSS.zs, numbered in the order the runs were made; the last 10 are kept.
A flight flown to its debriefing enters the hall of fame there, hall-of-fame.txt, when it is
among the ten best; the page exports and imports its own hall in the same form. A file read
as a script holds at most 16 MiB, a recording or a link 2 MiB, a hall of fame 660 KB.

Exit status: 0 the program ended; 1 a fault or another failure, or a replay that ended otherwise
than recorded; 2 a bad command line, script, replay link or hall of fame (or a flight in it
that its replay refuses), or a flight everyone's hall refused; 3 the script ended while the
program waits for a key; 4 --max-time ran out.
)";
}

// Works in two passes: the loop applies the options from left to right, and the checks after it
// look at the combination, so the order in which options are typed does not matter to them. The
// first problem found ends the parse. An option given twice keeps its last value, since each
// function overwrites its field. --help gets no shortcut: an error elsewhere on the line is
// reported instead of the help.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The whole argument must equal a name or an alias, so "--scale=2" is an unknown option and
    // the value has to be an argument of its own.
    const auto* option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                      [&](const OptionEntry& o) { return o.name == arg || o.alias == arg; });
    if (option == std::end(kOptions)) return Failure{"unknown option '" + arg + "'"};
    std::string value;
    if (option->takesValue) {
      if (i + 1 >= args.size()) return Failure{arg + " needs a value"};
      // Steps past the value so that the loop does not read it as an option. Whatever comes next
      // is taken, even with leading dashes: "--out --mute" names a directory "--mute".
      value = args[++i];
    }
    if (const Result<void> applied = option->apply(line, value); !applied) {
      // `arg` is the option as typed, so "--scale 20" fails with "--scale needs a number from 1 to
      // 16, not '20'".
      return Failure{arg + " " + applied.Error()};
    }
  }
  // Counts the modes that were asked for. None is fine and means a plain window run. With two or
  // more, main would run the first one it tests for and silently drop the others. The same mode
  // given twice counts once, as only the field is looked at.
  if ((line.script ? 1 : 0) + (line.replay ? 1 : 0) + (line.share ? 1 : 0) + (line.hallOfFame ? 1 : 0) +
          (line.send ? 1 : 0) + (line.challenge ? 1 : 0) >
      1) {
    return Failure{
        "--script, --replay, --share, --hall-of-fame, --send and --challenge each say what to do: give one of them"};
  }
  // One comparison covers both mistakes, a server with nothing to ask of it and a request with no
  // server. SendToHall and main read *line.server without a test and depend on this.
  if ((line.send || line.challenge) != line.server.has_value()) {
    return Failure{line.server ? "--server goes with --send or --challenge"
                               : "--send and --challenge need --server: the hall of fame's address"};
  }
  // main overwrites the start time with the hall's for a challenge, so a time given here would be
  // lost without a word.
  if (line.challenge && line.startTimeGiven) {
    return Failure{"--challenge starts at the flight of the day's time; it takes no --start-time"};
  }
  // Only PlayHeadless writes these files, and it runs for --script and --replay alone.
  if (line.outDir && !line.script && !line.replay) {
    return Failure{"--out needs --script or --replay: the window writes no files"};
  }
  if (line.record && line.script) {
    return Failure{"--record is for window runs; a --script run replays keys rather than recording them"};
  }
  if (line.record && line.replay) return Failure{"--record is for the player's runs; a replay is a recording already"};
  // main looks at importFile only together with hallOfFame, so on its own it would be ignored and
  // a game would start.
  if (line.importFile && !line.hallOfFame) {
    return Failure{"--import goes with --hall-of-fame: zefpilot --hall-of-fame --import FILE merges a hall into it"};
  }
  if (line.page && !line.share && !line.hallOfFame) {
    return Failure{"--page goes with --share or --hall-of-fame, which print links to the page"};
  }
  return line;
}

}  // namespace zef
