// Random drawing-command strings on both graphics modes. A bad command is the "Illegal function
// call" fault, which ends the program once a key is pressed; anything else must leave the pen, the
// scale and the colour in range and every pixel a colour of the mode.
//
// Input: a flags byte (bit 0: the 640 x 480 mode), the pen's start x and y as 16-bit numbers, then
// the commands; each newline starts another DrawTurtle call, so the state carries between calls.
#include <string>

#include "console/console.h"
#include "console/program_end.h"
#include "fuzz_support.h"
#include "host/headless/headless_host.h"

namespace zef::testing {
namespace {

void CheckState(const Display& display) {
  const int highest = display.Geometry().maxColour;
  ZEF_FUZZ_CHECK(display.Graphics().lastPoint.x >= -32768 && display.Graphics().lastPoint.x <= 32767);
  ZEF_FUZZ_CHECK(display.Graphics().lastPoint.y >= -32768 && display.Graphics().lastPoint.y <= 32767);
  ZEF_FUZZ_CHECK(!display.Graphics().turtleScale ||
                 (*display.Graphics().turtleScale >= 1 && *display.Graphics().turtleScale <= 255));
  ZEF_FUZZ_CHECK(display.Graphics().turtleColour >= 0 && display.Graphics().turtleColour <= highest);
}

std::int16_t Int16(Bytes& in) {
  const auto high = static_cast<std::uint16_t>(in.Next() << 8);
  return static_cast<std::int16_t>(high | in.Next());
}

}  // namespace
}  // namespace zef::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zef;
  using namespace zef::testing;
  Bytes in(data, size);
  const std::uint8_t flags = in.Next();
  const ScreenMode mode = (flags & 1) != 0 ? ScreenMode::Graphics640x480 : ScreenMode::Graphics320x200;
  const float x = Int16(in);
  const float y = Int16(in);
  const std::string_view commands = in.Rest();

  // One key, pressed only once the program waits for one: it answers the fault's "Hit any key".
  Script script;
  script.commands.push_back(Command(ScriptCommand::Kind::Idle));
  script.commands.push_back(Command(ScriptCommand::Kind::Press, 0x39, " "));
  HeadlessHost host(std::move(script), HeadlessOptions{1'000'000LL * 1'000'000});
  StringSink trace;
  ConsoleOptions options;
  options.trace = &trace;
  Console console(host, options);

  try {
    console.SetScreenMode(mode);
    console.DrawLine(x, y, x, y, 0);  // puts the pen anywhere, on the screen or off it
    for (std::size_t at = 0; at <= commands.size();) {
      const std::size_t end = std::min(commands.find('\n', at), commands.size());
      console.DrawTurtle(commands.substr(at, end - at));
      CheckState(console.DisplayState());
      at = end + 1;
    }
    // Every pixel holds a colour of the mode.
    const Screen& screen = console.CurrentScreen();
    ZEF_FUZZ_CHECK(screen.mode == mode);
    const int highest = console.DisplayState().Geometry().maxColour;
    for (const std::uint8_t pixel : screen.pixels) ZEF_FUZZ_CHECK(pixel <= highest);
  } catch (const ProgramEnd& end) {
    ZEF_FUZZ_CHECK(end.status == 1 && end.message == "Illegal function call in DrawTurtle");
    ZEF_FUZZ_CHECK(console.CurrentScreen().mode == ScreenMode::Text80x25);
  }
  CheckTrace(trace.Text());
  return 0;
}
