// What drawing does to what the monitor shows: the display's version moves on only when a pixel
// changed, and the console offers the host the screen only then.
#include <gtest/gtest.h>

#include <functional>

#include "console/console.h"
#include "console/display.h"
#include "console/drawing.h"
#include "console/fault.h"

namespace zef {
namespace {

// Matches the c14 in the drawing strings below, so the checks on the turtle's pixels depend on
// this value.
constexpr std::uint8_t kYellow = 14;
// Used only as the border colour of fills and never drawn here, so a fill that takes it as its
// border meets no border pixel and can reach the screen's edges.
constexpr std::uint8_t kGrey = 27;

using Drawing = std::function<std::int64_t(Surface&)>;

Display GraphicsDisplay() {
  Display display;
  display.SwitchMode(ScreenMode::Graphics320x200);
  return display;
}

// Covers three ways to change nothing: every point is clipped, the fill refuses its seed, or each
// pixel already holds the colour. The sloped line keeps x + y at -40, so no point of it has both
// coordinates on the screen, although its ends lie beyond different edges.
TEST(DisplayDrawing, DrawingThatChangesNoPixelKeepsTheVersion) {
  // The fill cases capture this by reference, so it has to outlive the table.
  AreaFill fill;
  const struct {
    const char* what;
    Drawing drawing;
  } cases[] = {
      {"a line left of the screen", [](Surface& s) { return PlotLine(s, {-5, 10}, {-1, 10}, kYellow); }},
      {"a line below the screen", [](Surface& s) { return PlotLine(s, {5, 200}, {5, 900}, kYellow); }},
      {"a sloped line past a corner", [](Surface& s) { return PlotLine(s, {-50, 10}, {10, -50}, kYellow); }},
      {"a line in the colour already there", [](Surface& s) { return PlotLine(s, {0, 0}, {319, 199}, 0); }},
      {"a circle off the screen", [](Surface& s) { return PlotCircle(s, {400, 100}, 30, 213, kYellow); }},
      {"a circle in the colour already there", [](Surface& s) { return PlotCircle(s, {160, 100}, 30, 213, 0); }},
      {"a fill seeded off the screen", [&](Surface& s) { return fill.Fill(s, {-1, 100}, kYellow, kGrey); }},
      {"a fill seeded on a border pixel", [&](Surface& s) { return fill.Fill(s, {160, 100}, kYellow, 0); }},
      {"a fill of the colour already there", [&](Surface& s) { return fill.Fill(s, {160, 100}, 0, kGrey); }},
  };
  for (const auto& c : cases) {
    Display display = GraphicsDisplay();
    // Read after the mode switch, so whatever the switch does to the version stays out of the
    // comparison.
    const std::uint64_t before = display.Version();
    display.Draw(c.drawing);
    EXPECT_EQ(display.Version(), before) << c.what;
  }
}

// The first two cases reach the screen only at its left edge: the line ends at x = 0, and the
// circle's rightmost column is -5 + 5 = 0. A single changed pixel must be enough.
TEST(DisplayDrawing, DrawingThatChangesAPixelMovesTheVersionOn) {
  const struct {
    const char* what;
    Drawing drawing;
  } cases[] = {
      {"a line mostly off the screen", [](Surface& s) { return PlotLine(s, {-900, 199}, {0, 199}, kYellow); }},
      {"a circle with one point on the screen", [](Surface& s) { return PlotCircle(s, {-5, 100}, 5, 256, kYellow); }},
      {"a fill", [](Surface& s) { return AreaFill{}.Fill(s, {0, 0}, kYellow, kGrey); }},
  };
  for (const auto& c : cases) {
    Display display = GraphicsDisplay();
    const std::uint64_t before = display.Version();
    display.Draw(c.drawing);
    EXPECT_GT(display.Version(), before) << c.what;
  }
}

// A drawing string that ends in a fault keeps the moves it drew, and the monitor shows them.
TEST(DisplayDrawing, AFaultAfterAMoveStillMovesTheVersionOn) {
  // The string sets colour 14 and draws right from (160, 100) to (165, 100) before q raises the
  // fault. The exception leaves through Draw, so the version has to move on even when the drawing
  // does not return normally.
  Display display = GraphicsDisplay();
  const std::uint64_t before = display.Version();
  EXPECT_THROW(display.Draw([&](Surface& s) { return RunTurtle(s, display.Graphics(), 255, "c14r5q"); }),
               IllegalFunctionCall);
  EXPECT_GT(display.Version(), before);
  EXPECT_EQ(display.Picture().PixelAt(165, 100), kYellow);
}

// A host that only counts the screens it is offered; time runs on to every deadline.
class CountingHost final : public Host {
 public:
  bool WaitForInput(Micros, Micros, InputEvent&) override { return false; }
  void ShowScreen(const Screen&, Micros) override { ++shown; }
  void QueueTone(const ToneSegment&) override {}
  void SilenceSpeaker(Micros) override {}
  int shown = 0;
};

TEST(DisplayDrawing, TheConsoleOffersTheScreenOnlyWhenDrawingChangedIt) {
  CountingHost host;
  Console console(host, ConsoleOptions{});
  console.SetScreenMode(ScreenMode::Graphics320x200);
  // Counted from here because setting the mode may itself offer the screen.
  const int shown = host.shown;
  console.DrawLine(-10, 50, -1, 50, kYellow);
  console.DrawCircle(160, 100, 20, 0);
  console.FloodFill(160, 100, 0, kGrey);
  // The b prefix moves the pen without drawing, so this string changes the colour and the position
  // but no pixel.
  console.DrawTurtle("c14 bu50 br10");
  EXPECT_EQ(host.shown, shown);
  // Only x = 0 of this line is on the screen. Drawing it again finds that pixel already yellow, so
  // the count stays at one more.
  console.DrawLine(-10, 50, 0, 50, kYellow);
  EXPECT_EQ(host.shown, shown + 1);
  console.DrawLine(-10, 50, 0, 50, kYellow);
  EXPECT_EQ(host.shown, shown + 1);
}

}  // namespace
}  // namespace zef
