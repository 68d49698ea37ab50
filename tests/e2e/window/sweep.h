#pragma once

#include <string>
#include <vector>

namespace zef::testing {

struct FoundTone {
  double startMillis = 0;
  double lengthMillis = 0;
  double frequency = 0;  // median of its half periods
};

struct Sweep {
  std::vector<FoundTone> tones;
  double longestQuietMillis = 0;  // the longest stretch near silence inside the sweep
  std::string problem;            // empty when the sweep was found
};

// Finds, in recorded speaker output, one run of square-wave tones of `frequencies` in that order, played
// back to back with their phase running on. Tone edges are found between zero crossings: in the half
// period where one frequency gives way to the next, the edge is where the phase of the two adds up.
Sweep FindSweep(const std::vector<float>& samples, int sampleRate, const std::vector<double>& frequencies);

}  // namespace zef::testing
