#pragma once

#include <span>

#include "console/host.h"

namespace zef {

// The PC speaker as a sound card plays it: a square wave whose phase runs on across tones (the timer
// chip keeps counting when it gets a new divisor), band-limited so that high notes do not alias, through
// a gentle low-pass for the small cone and a DC block.
class SpeakerSound {
 public:
  // `amplitude` is the peak of the square wave, 0 to 1.
  SpeakerSound(int sampleRate, float amplitude);

  // One sample for the machine time from `fromMicros` for one sample's length; `tones` are the tones
  // around that time, in order. Call with consecutive times.
  float Next(double fromMicros, std::span<const ToneSegment> tones);
  // One sample of the speaker at rest, machine time standing still.
  float Rest() { return Next(0.0, {}); }

  double MicrosPerSample() const { return m_microsPerSample; }
  // Whether the cone is still: no tone, and the filters have settled.
  bool AtRest() const { return m_level == 0.0f && m_carry == 0.0f && m_lowPassed == 0.0f && m_lastOut == 0.0f; }

 private:
  // The wave jumps to `level` at `at` microseconds into the current sample.
  void Step(double at, float level);

  double m_microsPerSample;
  double m_highestFrequency;  // above this a tone is inaudible and would only alias
  float m_amplitude;
  float m_lowPass;            // one-pole coefficients
  float m_dcBlock;

  double m_phase = 0.0;  // of the square wave, in cycles: high in the first half
  float m_level = 0.0f;  // the naive wave: -1, 0 (at rest) or +1
  float m_sample = 0.0f; // the sample being made
  float m_carry = 0.0f;  // what the steps of this sample leave for the next one
  float m_lowPassed = 0.0f;
  float m_lastIn = 0.0f;
  float m_lastOut = 0.0f;
};

}  // namespace zef
