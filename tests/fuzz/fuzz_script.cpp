// Random key scripts. The parser must never crash; an error names a line of the text; a script it
// reads holds only commands that the headless host can apply; and neither a comment line in front
// nor Windows line ends change what it reads.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/pc_keys.h"
#include "fuzz_support.h"
#include "host/script/reader.h"
#include "host/script/time_and_speed.h"

namespace zef::testing {
namespace {

constexpr Micros kDay = 24LL * 3600 * 1'000'000;

// The line that a failure names: "fuzz:LINE: what is wrong".
int FailedLine(const Result<Script>& script) {
  const std::string& message = script.Error();
  ZEF_FUZZ_CHECK(message.rfind("fuzz:", 0) == 0);
  return std::atoi(message.c_str() + 5);
}

// What a failure says beyond its line.
std::string_view FailureText(const Result<Script>& script) {
  const std::string_view message = script.Error();
  return message.substr(std::min(message.find(": "), message.size()));
}

std::size_t LineCount(std::string_view text) {
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

void CheckScript(const Script& script, std::size_t lines) {
  using Kind = ScriptCommand::Kind;
  int previous = 1;
  for (const ScriptCommand& c : script.commands) {
    ZEF_FUZZ_CHECK(c.line >= previous && static_cast<std::size_t>(c.line) <= lines);
    previous = c.line;
    ZEF_FUZZ_CHECK(c.byteCount <= 2);
    switch (c.kind) {
      case Kind::Press:
        // Two bytes are always an extended key: 0 and a scan code.
        ZEF_FUZZ_CHECK(c.byteCount < 2 || c.bytes[0] == 0);
        break;
      case Kind::Release:
      case Kind::Idle: ZEF_FUZZ_CHECK(c.byteCount == 0); break;
      case Kind::Wait:
      case Kind::At: ZEF_FUZZ_CHECK(c.micros >= 0 && c.micros <= kMaxScriptMicros); break;
      case Kind::Speed: ZEF_FUZZ_CHECK(c.byteCount == 0 && c.speed >= kMinSpeed && c.speed <= kMaxSpeed); break;
      case Kind::Snap: {
        ZEF_FUZZ_CHECK(c.snap < script.snapNames.size());
        const std::string& name = script.snapNames[c.snap];
        ZEF_FUZZ_CHECK(!name.empty() && name.find_first_of("/\\.") == std::string::npos);
        break;
      }
    }
  }
  ZEF_FUZZ_CHECK(!script.startTimeOfDay || (*script.startTimeOfDay >= 0 && *script.startTimeOfDay < kDay));
  ZEF_FUZZ_CHECK(!script.speed || (*script.speed >= 0.01 && *script.speed <= 1000));
}

bool SameCommands(const Script& a, const Script& b, int lineShift) {
  if (a.commands.size() != b.commands.size() || a.snapNames != b.snapNames ||
      a.startTimeOfDay != b.startTimeOfDay || a.speed != b.speed) {
    return false;
  }
  for (std::size_t i = 0; i < a.commands.size(); ++i) {
    const ScriptCommand& x = a.commands[i];
    const ScriptCommand& y = b.commands[i];
    if (x.kind != y.kind || x.Bytes() != y.Bytes() || x.key != y.key || x.micros != y.micros || x.snap != y.snap ||
        x.speed != y.speed ||
        x.line + lineShift != y.line) {
      return false;
    }
  }
  return true;
}

// Parses `changed` and checks that it reads as the original did, lines moved down by `lineShift`.
void CheckSameReading(const Result<Script>& script, const std::string& changed, int lineShift) {
  const Result<Script> changedScript = ParseScript(changed, "fuzz");
  ZEF_FUZZ_CHECK(static_cast<bool>(script) == static_cast<bool>(changedScript));
  if (script) {
    ZEF_FUZZ_CHECK(SameCommands(*script, *changedScript, lineShift));
  } else {
    ZEF_FUZZ_CHECK(FailedLine(changedScript) == FailedLine(script) + lineShift &&
                   FailureText(changedScript) == FailureText(script));
  }
}

}  // namespace
}  // namespace zef::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zef;
  using namespace zef::testing;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t lines = LineCount(text);

  const Result<Script> script = ParseScript(text, "fuzz");
  if (script) {
    CheckScript(*script, lines);
  } else {
    ZEF_FUZZ_CHECK(FailedLine(script) >= 1 && static_cast<std::size_t>(FailedLine(script)) <= lines);
    ZEF_FUZZ_CHECK(FailureText(script).size() > 2);
  }

  CheckSameReading(script, "# a comment first\n" + std::string(text), 1);
  if (text.find('\r') == std::string_view::npos) {
    std::string windows;
    for (char c : text) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    CheckSameReading(script, windows, 0);
  }

  // The pieces the parser is built on, on the words of the text.
  std::size_t at = 0;
  for (int words = 0; words < 64 && at < text.size(); ++words) {
    const std::size_t end = std::min(text.find_first_of(" \t\n", at), text.size());
    if (const std::optional<InputEvent> stroke = KeyStrokeByName(text.substr(at, end - at))) {
      ZEF_FUZZ_CHECK(stroke->bytes.size() <= 2);
    }
    if (const std::optional<Micros> t = ParseTimeOfDay(text.substr(at, end - at))) {
      ZEF_FUZZ_CHECK(*t >= 0 && *t < kDay);
    }
    at = end + 1;
  }
  return 0;
}
