#include "host/live/speaker_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zef {

namespace {

constexpr double kLowPassHz = 5000.0;  // a 2.25-inch cone has little above this
constexpr double kDcBlockHz = 20.0;

}  // namespace

SpeakerSound::SpeakerSound(int sampleRate, float amplitude)
    : m_microsPerSample(1e6 / sampleRate),
      m_highestFrequency(std::min(20000.0, 0.45 * sampleRate)),
      m_amplitude(amplitude),
      m_lowPass(static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * kLowPassHz / sampleRate))),
      m_dcBlock(static_cast<float>(std::exp(-2.0 * std::numbers::pi * kDcBlockHz / sampleRate))) {}

// PolyBLEP: a jump of h at fraction f of the way to the next sample is spread over the two samples
// around it as the integral of a two-sample triangle, which removes most of the aliasing.
void SpeakerSound::Step(double at, float level) {
  const float f = static_cast<float>(std::clamp(at / m_microsPerSample, 0.0, 1.0));
  const float h = level - m_level;
  m_sample += h * (1.0f - f) * (1.0f - f) * 0.5f;
  m_carry -= h * f * f * 0.5f;
  m_level = level;
}

float SpeakerSound::Next(double fromMicros, std::span<const ToneSegment> tones) {
  m_sample = m_level + m_carry;
  m_carry = 0.0f;
  const double end = fromMicros + m_microsPerSample;
  double t = fromMicros;
  std::size_t i = 0;
  while (t < end) {
    while (i < tones.size() && static_cast<double>(tones[i].end) <= t) ++i;
    int frequency = 0;
    double until = end;
    if (i < tones.size()) {
      const ToneSegment& tone = tones[i];
      if (static_cast<double>(tone.start) <= t) {
        frequency = tone.frequency;
        until = std::min(end, static_cast<double>(tone.end));
      } else {
        until = std::min(end, static_cast<double>(tone.start));
      }
    }
    if (frequency <= 0 || frequency > m_highestFrequency) {
      if (m_level != 0.0f) Step(t - fromMicros, 0.0f);
      t = until;
      continue;
    }
    if (m_level == 0.0f) Step(t - fromMicros, m_phase < 0.5 ? 1.0f : -1.0f);
    const double cyclesPerMicro = frequency / 1e6;
    for (;;) {
      const double edgePhase = m_phase < 0.5 ? 0.5 : 1.0;
      const double edge = t + (edgePhase - m_phase) / cyclesPerMicro;
      if (edge >= until) {
        m_phase += (until - t) * cyclesPerMicro;
        t = until;
        break;
      }
      m_phase = edgePhase >= 1.0 ? 0.0 : edgePhase;
      t = edge;
      Step(t - fromMicros, m_phase < 0.5 ? 1.0f : -1.0f);
    }
  }

  m_lowPassed += m_lowPass * (m_sample - m_lowPassed);
  // A long silence would otherwise decay into denormal numbers, which the FPU handles slowly.
  if (std::fabs(m_lowPassed) < 1e-12f) m_lowPassed = 0.0f;
  const float out = m_lowPassed - m_lastIn + m_dcBlock * m_lastOut;
  m_lastIn = m_lowPassed;
  m_lastOut = std::fabs(out) < 1e-12f ? 0.0f : out;
  return out * m_amplitude;
}

}  // namespace zef
