#pragma once

#include <chrono>

#include "console/screen.h"
#include "host/render/frame.h"

namespace zef {

// What blinks visibly on `screen`: a lit cursor in the text mode, characters with the blink attribute
// whose glyph differs from their background. In the graphics modes nothing blinks.
struct Blinking {
  bool cursor = false;
  bool characters = false;

  // Whether a picture shown with the blinks' phases in `shown` looks different with those in `now`.
  bool Changes(const BlinkPhases& shown, const BlinkPhases& now) const {
    return (cursor && shown.cursorVisible != now.cursorVisible) ||
           (characters && shown.blinkVisible != now.blinkVisible);
  }
};
Blinking WhatBlinks(const Screen& screen);

// The VGA's two blinks, counted in frames of its 70 Hz text mode: the cursor is lit for 8 frames and
// dark for 8, blinking characters show for 16 frames and hide for 16.
class BlinkClock {
 public:
  using Duration = std::chrono::nanoseconds;

  // The phases at `elapsed` since the monitor came on.
  static BlinkPhases PhasesAt(Duration elapsed);
  // The next moment after `elapsed` at which one of the blinks in `blinking` changes; zero when
  // nothing blinks.
  static Duration NextChange(Duration elapsed, const Blinking& blinking);
};

// The blinks of the screen a monitor shows, timed from the moment it came on: what on the screen blinks,
// and the phases it was last drawn with.
class ShownBlinks {
 public:
  using Duration = BlinkClock::Duration;

  // `screen` is shown from now on and stays where it is; what blinks on it is worked out when first asked.
  void Show(const Screen& screen) {
    m_screen = &screen;
    m_known = false;
  }
  // Whether a blink makes the screen at `elapsed` look different from its last drawing.
  bool Changed(Duration elapsed) const {
    return m_screen != nullptr && Blinks().Changes(m_drawn, BlinkClock::PhasesAt(elapsed));
  }
  // The screen is drawn at `elapsed`: the phases to draw it with.
  const BlinkPhases& Draw(Duration elapsed) { return m_drawn = BlinkClock::PhasesAt(elapsed); }
  const BlinkPhases& Drawn() const { return m_drawn; }
  // The next moment after `elapsed` at which a blink changes the screen's look; zero when none does.
  Duration NextChange(Duration elapsed) const {
    return m_screen != nullptr ? BlinkClock::NextChange(elapsed, Blinks()) : Duration::zero();
  }

 private:
  const Blinking& Blinks() const;

  const Screen* m_screen = nullptr;
  mutable bool m_known = false;
  mutable Blinking m_blinking;
  BlinkPhases m_drawn;
};

}  // namespace zef
