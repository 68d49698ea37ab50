/*
 * Checks the blink timing of text mode on made-up elapsed times, so no test waits for a real
 * clock. BlinkClock::PhasesAt says what is lit at a moment, and NextChange says when that will
 * next alter. WhatBlinks first reduces a screen to two flags, cursor and characters, and
 * NextChange looks only at the changes those flags ask for.
 */
#include <gtest/gtest.h>

#include "host/render/blink.h"
#include "support/canvas.h"

namespace zef {
namespace {

using std::chrono::milliseconds;

// One frame of the VGA's text mode: 900 x 449 dots at 28.322 MHz, about 14.27 ms.
constexpr double kFrameMillis = 900.0 * 449.0 / 28322.0;

double Millis(BlinkClock::Duration d) { return static_cast<double>(d.count()) / 1e6; }

BlinkClock::Duration Frames(double frames) {
  // The duration counts nanoseconds, hence the 1e6, and the cast drops any fraction.
  return BlinkClock::Duration(static_cast<std::int64_t>(frames * kFrameMillis * 1e6));
}

TEST(Blink, TheCursorBlinksEvery8FramesAndCharactersEvery16) {
  // Moments half a frame from a boundary keep rounding from deciding the phase: 7.5 is still lit,
  // 8.5 is dark.
  EXPECT_TRUE(BlinkClock::PhasesAt(Frames(0.5)).cursorVisible);
  EXPECT_TRUE(BlinkClock::PhasesAt(Frames(7.5)).cursorVisible);
  EXPECT_FALSE(BlinkClock::PhasesAt(Frames(8.5)).cursorVisible);
  EXPECT_TRUE(BlinkClock::PhasesAt(Frames(16.5)).cursorVisible);
  EXPECT_TRUE(BlinkClock::PhasesAt(Frames(15.5)).blinkVisible);
  EXPECT_FALSE(BlinkClock::PhasesAt(Frames(16.5)).blinkVisible);
  EXPECT_TRUE(BlinkClock::PhasesAt(Frames(32.5)).blinkVisible);
}

TEST(Blink, NothingBlinkingMeansNoWakeUps) {
  const Screen screen = testing::EmptyTextScreen();
  // Zero stands for no change to come, not for one due at once.
  EXPECT_EQ(BlinkClock::NextChange(Frames(3), WhatBlinks(screen)), BlinkClock::Duration::zero());
}

TEST(Blink, ALitCursorWakesTheMonitorAtItsNextChange) {
  Screen screen = testing::EmptyTextScreen();
  screen.cursorShown = true;
  const BlinkClock::Duration next = BlinkClock::NextChange(Frames(3), WhatBlinks(screen));
  // The result is a moment on the same scale as the argument, not a wait: asked at frame 3, it
  // answers frame 8.
  EXPECT_NEAR(Millis(next), 8 * kFrameMillis, 0.01);
}

TEST(Blink, BlinkingCharactersWakeTheMonitorEvery16Frames) {
  Screen screen = testing::EmptyTextScreen();
  screen.CellAt(24, 33) = {'P', Attribute::Make(7, 0, true)};
  const BlinkClock::Duration next = BlinkClock::NextChange(Frames(20), WhatBlinks(screen));
  // Frame 20 lies in the dark half, frames 16 to 32, so the next change is at 32.
  EXPECT_NEAR(Millis(next), 32 * kFrameMillis, 0.01);
}

TEST(Blink, WhatCannotBeSeenDoesNotBlink) {
  Screen screen = testing::EmptyTextScreen();
  // The menu's input: black on black.
  screen.cursorShown = true;
  screen.CellAt(1, 3) = {' ', Attribute::Make(0, 0, false)};
  screen.cursorRow = 1;
  screen.cursorColumn = 3;
  // A blinking space has no shape to hide, and the X below has its background's colour.
  screen.CellAt(5, 5) = {' ', Attribute::Make(7, 0, true)};
  screen.CellAt(6, 5) = {'X', Attribute::Make(1, 1, true)};
  EXPECT_FALSE(WhatBlinks(screen).cursor);
  EXPECT_FALSE(WhatBlinks(screen).characters);
  screen.CellAt(1, 3).attribute = Attribute::Make(7, 0, false);
  EXPECT_TRUE(WhatBlinks(screen).cursor);
}

TEST(Blink, NothingBlinksInTheGraphicsModes) {
  Screen screen;
  screen.mode = ScreenMode::Graphics320x200;
  screen.cursorShown = true;
  EXPECT_FALSE(WhatBlinks(screen).cursor);
}

}  // namespace
}  // namespace zef
