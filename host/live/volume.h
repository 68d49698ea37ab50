#pragma once

#include <algorithm>

namespace zef {

// How loud the speaker plays at a volume setting of 0 to 100, for every host: the peak of its square
// wave, 0 to 1. The ear hears loudness grow far slower than amplitude, so the amplitude follows the
// square of the setting: each step of the slider sounds about as large as the last. Full volume leaves
// half of the sound card's range as headroom for the cone's filters.
inline double SpeakerPeak(int volume) {
  const double level = std::clamp(volume, 0, 100) / 100.0;
  return 0.5 * level * level;
}

}  // namespace zef
