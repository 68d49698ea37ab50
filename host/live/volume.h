#pragma once

#include <algorithm>

namespace zef {

// The volume setting of every host: 0 to kMaxVolume, kDefaultVolume unless the player sets it.
inline constexpr int kMaxVolume = 100;
inline constexpr int kDefaultVolume = 50;

// How loud the speaker plays at a volume setting, for every host: the peak of its square
// wave, 0 to 1. The ear hears loudness grow far slower than amplitude, so the amplitude follows the
// square of the setting: each step of the slider sounds about as large as the last. Full volume leaves
// half of the sound card's range as headroom for the cone's filters.
inline double SpeakerPeak(int volume) {
  const double level = std::clamp(volume, 0, kMaxVolume) / static_cast<double>(kMaxVolume);
  return 0.5 * level * level;
}

}  // namespace zef
