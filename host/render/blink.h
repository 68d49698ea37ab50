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
  bool Changes(const RenderOptions& shown, const RenderOptions& now) const {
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
  static RenderOptions PhasesAt(Duration elapsed);
  // The next moment after `elapsed` at which one of the blinks in `blinking` changes; zero when
  // nothing blinks.
  static Duration NextChange(Duration elapsed, const Blinking& blinking);
};

}  // namespace zef
