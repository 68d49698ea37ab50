#pragma once

#include "console/machine_time.h"

namespace zef {

// How every host feeds its sound device from the tone timeline.

// The device plays the machine's time this far behind the moment that time is due, beside its own
// buffer: the window's device takes this much at each call, so that what it plays is final by then;
// the page's samples reach Web Audio as the machine makes them, and this long before the audio clock
// plays them, so that a timer of the browser that wakes the machine late leaves no gap.
inline constexpr Micros kSoundLead = 10'000;

// A device silent for this long rests: the window closes it, the page suspends its audio clock. The
// next tone wakes it and plays from its start.
inline constexpr Micros kSoundRest = 2'000'000;

}  // namespace zef
