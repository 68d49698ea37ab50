#include "app/command_line.h"

#include <cmath>

#include "console/decimal_text.h"
#include "host/headless/script.h"

namespace zef {

namespace {

std::optional<double> Number(const std::string& text) { return ReadDecimal(text); }

}  // namespace

const char* UsageText() {
  return R"(Usage: zefpilot [OPTION]...
Fly a ZEF starfighter through an asteroid field, on an emulated PC with a VGA display.
With no options the game plays in a window, with sound.

Window:
  --scale N          window size as N times 320 x 240 (default: about 3)
  --fullscreen       start in fullscreen (Alt+Enter or F11 toggles it)
  --integer-scale    scale by whole multiples only
  --volume N         speaker volume, 0 to 100 (default 50)
  --mute             no sound
  --record FILE      write the keys pressed as a script that --script replays

Headless (no window, no sound device, virtual time):
  --script FILE      take the keys from FILE and run as fast as the machine allows
  --out DIR          write screen.png, screen.json, trace.jsonl, audio.wav and snaps into DIR
  --max-time S       stop after S seconds of machine time (default 3600)

Both:
  --start-time HH:MM:SS.hh   the time of day when the program starts (default 12:00:00.00)
  --speed F          how fast the emulated PC is, 1 being a PC of the period (default 1)
  --help             show this help and exit
  --version          show the version and exit

In the window: F12 saves a screenshot, Ctrl+F11 and Ctrl+F12 make the PC slower and faster,
Pause stops the program until the next key.

Script commands, one a line (# starts a comment):
  key NAME [xN]   press and release a key (a character, Enter, Esc, Space, Up, F1, Ctrl+C, Kp8, ...)
  down NAME, up NAME   hold a key down, let it go
  text CHARACTERS      type the rest of the line
  wait S, at S         let S seconds pass; let machine time run to S
  idle                 run until the program waits for a key with no time limit
  snap NAME            write NAME.png and NAME.json now
  start HH:MM:SS.hh   before any other command: the time of day at the start
  speed F              the PC's speed: from the start, or from that moment on

Exit status: 0 the program ended; 1 a fault or another failure; 2 a bad command line or script;
3 the script ended while the program waits for a key; 4 --max-time ran out.
)";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    auto number = [&](double low, double high) -> std::optional<double> {
      const std::optional<std::string> text = value();
      if (!text) return std::nullopt;
      const std::optional<double> n = Number(*text);
      if (!n || *n < low || *n > high) {
        error = arg + " needs a number from " + std::to_string(static_cast<long long>(low)) + " to " +
                std::to_string(static_cast<long long>(high)) + ", not '" + *text + "'";
        return std::nullopt;
      }
      return n;
    };

    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--script") {
      if (!(line.script = value())) return std::nullopt;
    } else if (arg == "--out") {
      if (!(line.outDir = value())) return std::nullopt;
    } else if (arg == "--record") {
      if (!(line.record = value())) return std::nullopt;
    } else if (arg == "--start-time") {
      const std::optional<std::string> text = value();
      if (!text) return std::nullopt;
      const std::optional<Micros> t = ParseTimeOfDay(*text);
      if (!t) {
        error = "--start-time needs a time of day as HH:MM:SS.hh, not '" + *text + "'";
        return std::nullopt;
      }
      line.startTimeOfDay = *t;
      line.startTimeGiven = true;
    } else if (arg == "--max-time") {
      const std::optional<double> s = number(0, 1e6);
      if (!s) return std::nullopt;
      line.maxTime = static_cast<Micros>(std::llround(*s * 1e6));
    } else if (arg == "--speed") {
      const std::optional<double> f = number(0.01, 1000);
      if (!f) return std::nullopt;
      line.speed = *f;
      line.speedGiven = true;
    } else if (arg == "--scale") {
      const std::optional<double> n = number(1, 16);
      if (!n) return std::nullopt;
      line.scale = static_cast<int>(*n);
    } else if (arg == "--volume") {
      const std::optional<double> n = number(0, 100);
      if (!n) return std::nullopt;
      line.volume = static_cast<int>(*n);
    } else if (arg == "--fullscreen") {
      line.fullscreen = true;
    } else if (arg == "--integer-scale") {
      line.integerScale = true;
    } else if (arg == "--mute") {
      line.mute = true;
    } else {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
  }
  if (line.outDir && !line.script) {
    error = "--out needs --script: the window writes no files";
    return std::nullopt;
  }
  if (line.record && line.script) {
    error = "--record is for window runs; a --script run replays keys rather than recording them";
    return std::nullopt;
  }
  return line;
}

}  // namespace zef
