/*
 * Turns the time since the monitor came on into blink phases and finds out which blinks a screen
 * has, so that a redraw is due just when a phase change would show. WhatBlinks scans the screen's
 * cells; ShownBlinks keeps its answer until Show is called again, and the clock functions are
 * plain arithmetic on whole frames.
 */
#include "host/render/blink.h"

#include <algorithm>

namespace zef {

namespace {

// The text mode's frame: 900 dots by 449 lines at 28.322 MHz.
constexpr std::int64_t kFrameNanos = 900LL * 449 * 1'000'000'000 / 28'322'000;
constexpr std::int64_t kCursorFrames = 8;
constexpr std::int64_t kCharacterFrames = 16;

std::int64_t Frames(BlinkClock::Duration elapsed) { return elapsed.count() / kFrameNanos; }

// Strictly later than `elapsed`: a time exactly on a multiple gives the next one, so a caller that
// wakes at the result moves on.
BlinkClock::Duration NextMultiple(BlinkClock::Duration elapsed, std::int64_t frames) {
  const std::int64_t period = frames * kFrameNanos;
  return BlinkClock::Duration((elapsed.count() / period + 1) * period);
}

}  // namespace

BlinkPhases BlinkClock::PhasesAt(Duration elapsed) {
  const std::int64_t frames = Frames(elapsed);
  // Frame 20: 20 / 16 = 1 is odd, so characters hide; 20 / 8 = 2 is even, so the cursor is lit.
  return {.blinkVisible = (frames / kCharacterFrames) % 2 == 0, .cursorVisible = (frames / kCursorFrames) % 2 == 0};
}

BlinkClock::Duration BlinkClock::NextChange(Duration elapsed, const Blinking& blinking) {
  // 16 is a multiple of 8, so the cursor's changes include every change of the characters.
  if (blinking.cursor) return NextMultiple(elapsed, kCursorFrames);
  if (blinking.characters) return NextMultiple(elapsed, kCharacterFrames);
  return Duration::zero();
}

Blinking WhatBlinks(const Screen& screen) {
  Blinking blinking;
  if (screen.mode != ScreenMode::Text80x25 || screen.cells.size() < 80 * 25) return blinking;
  auto shows = [&](const Cell& cell) {
    return Attribute::Foreground(cell.attribute) != Attribute::Background(cell.attribute);
  };
  if (screen.cursorShown && screen.cursorRow >= 1 && screen.cursorRow <= 25 && screen.cursorColumn >= 1 &&
      screen.cursorColumn <= 80) {
    blinking.cursor = shows(screen.CellAt(screen.cursorRow, screen.cursorColumn));
  }
  blinking.characters = std::any_of(screen.cells.begin(), screen.cells.end(), [&](const Cell& cell) {
    const bool blank = cell.character == 0x00 || cell.character == 0x20 || cell.character == 0xFF;
    return Attribute::Blink(cell.attribute) && !blank && shows(cell);
  });
  return blinking;
}

const Blinking& ShownBlinks::Blinks() const {
  // Callers check m_screen for null first.
  if (!m_known) m_blinking = WhatBlinks(*m_screen);
  m_known = true;
  return m_blinking;
}

}  // namespace zef
