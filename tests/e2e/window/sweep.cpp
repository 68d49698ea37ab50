#include "sweep.h"

#include <algorithm>
#include <cmath>

namespace zef::testing {

Sweep FindSweep(const std::vector<float>& samples, int sampleRate, const std::vector<double>& frequencies) {
  Sweep sweep;
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  if (peak < 1e-4f) {
    sweep.problem = "the recording is silent";
    return sweep;
  }
  const float loud = 0.5f * peak;  // halfway: the speaker filter rounds the start and the end alike
  std::size_t onset = 0;
  while (onset < samples.size() && std::fabs(samples[onset]) < loud) ++onset;
  std::size_t offset = samples.size() - 1;
  while (offset > onset && std::fabs(samples[offset]) < loud) --offset;
  const double rate = sampleRate;

  // Zero crossings in seconds, between neighbouring samples of opposite sign.
  std::vector<double> crossings;
  for (std::size_t i = onset; i < offset; ++i) {
    const float a = samples[i], b = samples[i + 1];
    if ((a > 0) != (b > 0)) crossings.push_back((static_cast<double>(i) + a / (a - b)) / rate);
  }
  if (crossings.size() < 4) {
    sweep.problem = "no square wave in the recording";
    return sweep;
  }

  // The longest run of near-silent samples inside the sweep: a gap between tones would be one.
  std::size_t quiet = 0, run = 0;
  for (std::size_t i = onset; i <= offset; ++i) {
    run = std::fabs(samples[i]) < 0.1f * peak ? run + 1 : 0;
    quiet = std::max(quiet, run);
  }
  sweep.longestQuietMillis = static_cast<double>(quiet) * 1000.0 / rate;

  // Each half period goes to the frequency it is nearest to.
  auto nearest = [&](double f) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < frequencies.size(); ++k) {
      if (std::fabs(f - frequencies[k]) < std::fabs(f - frequencies[best])) best = k;
    }
    return best;
  };
  std::vector<double> edges = {static_cast<double>(onset) / rate};
  std::vector<std::vector<double>> halfPeriods(frequencies.size());
  std::size_t tone = 0;
  // Whole periods decide which tone sounds: a high-pass tilts the two halves of a period opposite ways.
  for (std::size_t k = 0; k + 2 < crossings.size(); ++k) {
    const std::size_t which = nearest(1.0 / (crossings[k + 2] - crossings[k]));
    if (which <= tone) {
      if (which == tone) halfPeriods[tone].push_back(crossings[k + 1] - crossings[k]);
      continue;
    }
    if (which != tone + 1) {
      sweep.problem = "the tones do not come in order";
      return sweep;
    }
    // The edge lies in a half period near here: where f1 x (e - a) + f2 x (b - e) makes half a cycle.
    // Of the candidates, the one whose edge falls most clearly inside its own half period.
    const double f1 = frequencies[tone], f2 = frequencies[which];
    double edge = crossings[k + 1], margin = -1;
    for (std::size_t j = (k == 0 ? 0 : k - 1); j <= k + 1 && j + 1 < crossings.size(); ++j) {
      const double a = crossings[j], b = crossings[j + 1];
      const double e = (0.5 - b * f2 + a * f1) / (f1 - f2);
      const double inside = std::min(e - a, b - e);
      if (inside > margin) {
        margin = inside;
        edge = std::clamp(e, a, b);
      }
    }
    edges.push_back(edge);
    tone = which;
  }
  edges.push_back(static_cast<double>(offset + 1) / rate);
  if (edges.size() != frequencies.size() + 1) {
    sweep.problem = "found " + std::to_string(edges.size() - 1) + " tones, not " + std::to_string(frequencies.size());
    return sweep;
  }
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    std::vector<double>& h = halfPeriods[k];
    std::sort(h.begin(), h.end());
    const double median = h.empty() ? 0 : h[h.size() / 2];
    sweep.tones.push_back({edges[k] * 1000.0, (edges[k + 1] - edges[k]) * 1000.0, median > 0 ? 0.5 / median : 0});
  }
  return sweep;
}

}  // namespace zef::testing
