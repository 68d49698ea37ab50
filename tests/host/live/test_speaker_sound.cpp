/*
 * Renders tone segments sample by sample and judges the wave by measurement instead of by stored
 * samples. Loud samples give a tone's start and length, zero crossings its pitch, and a Fourier
 * sum the strength of a single frequency. Render gives every call a new SpeakerSound, so no state
 * of the wave passes from one rendering to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "host/live/speaker_sound.h"

namespace zef {
namespace {

constexpr int kRate = 48000;
constexpr double kMicrosPerSample = 1e6 / kRate;

std::vector<float> Render(const std::vector<ToneSegment>& tones, int samples) {
  SpeakerSound sound(kRate, 0.5f);
  std::vector<float> out;
  // The samples are asked for in order of time, as the sound carries its state from one call to
  // the next.
  for (int i = 0; i < samples; ++i) out.push_back(sound.Next(i * kMicrosPerSample, tones));
  return out;
}

int Crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  // Counts changes of sign in [from, to). Zero counts as not positive, so going from silence into
  // a positive sample is a crossing. Each full cycle gives two.
  for (std::size_t i = from; i + 1 < to; ++i) n += (s[i] > 0) != (s[i + 1] > 0);
  return n;
}

// The strength of frequency `f` in the samples, by a plain discrete Fourier sum.
double Strength(const std::vector<float>& s, std::size_t from, std::size_t to, double f) {
  std::complex<double> sum = 0;
  for (std::size_t i = from; i < to; ++i) {
    sum += static_cast<double>(s[i]) * std::polar(1.0, -2.0 * std::numbers::pi * f * static_cast<double>(i) / kRate);
  }
  // Dividing by the number of samples makes the result independent of the length of the range,
  // which must not be empty.
  return std::abs(sum) / static_cast<double>(to - from);
}

TEST(SpeakerSound, ATimedToneSoundsForItsLengthAtItsFrequency) {
  // 16 steps of 1/32 tick, 27463 microseconds, from 1 ms on.
  const std::vector<float> s = Render({{1000, 1000 + 27463, 800}}, kRate / 10);
  // The tone starts at 1 ms, which is sample 48 at this rate, so samples 0 to 47 must be exactly
  // zero.
  for (int i = 0; i < 48; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], 0.0f) << i;
  std::size_t onset = 0, offset = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::fabs(s[i]) > 0.25f) {
      // Zero serves as "not found yet", which works because the tone cannot start at sample 0
      // here.
      if (onset == 0) onset = i;
      offset = i;
    }
  }
  EXPECT_NEAR(static_cast<double>(onset), 48.0, 1.0);
  EXPECT_NEAR(static_cast<double>(offset - onset + 1), 27463 / kMicrosPerSample, 2.0);
  // 800 Hz for 27.46 ms: 22 cycles, 44 zero crossings.
  EXPECT_NEAR(Crossings(s, onset, offset), 44, 1);
}

TEST(SpeakerSound, AfterATheToneTheConeComesToRest) {
  SpeakerSound sound(kRate, 0.5f);
  const std::vector<ToneSegment> tones = {{0, 20'000, 440}};
  // A whole second is run for a tone of 20 ms, leaving 980 ms for the cone to settle.
  for (int i = 0; i < kRate; ++i) sound.Next(i * kMicrosPerSample, tones);
  EXPECT_TRUE(sound.AtRest());
  EXPECT_EQ(sound.Rest(), 0.0f);
}

TEST(SpeakerSound, ToneFollowsToneWithoutAJumpInTheWave) {
  // 800 Hz then 700 Hz back to back: the wave runs on, so the step between tones makes no extra edge.
  const std::vector<float> s = Render({{0, 10'000, 800}, {10'000, 20'000, 700}}, 960);
  // In 10 ms, 800 Hz makes 8 cycles and so 16 crossings, and 700 Hz makes 7 cycles and 14. An
  // extra edge at the join would show in the total of 30.
  EXPECT_NEAR(Crossings(s, 0, 480), 16, 1);
  EXPECT_NEAR(Crossings(s, 480, 960), 14, 1);
  EXPECT_NEAR(Crossings(s, 0, 960), 30, 1);
}

TEST(SpeakerSound, ASilentToneIsSilence) {
  const std::vector<float> s = Render({{0, 10'000, 0}}, 480);
  for (float sample : s) EXPECT_EQ(sample, 0.0f);
}

TEST(SpeakerSound, TonesAboveHearingAreNotPlayedAsAliases) {
  // At 48000 samples a second nothing above 24000 Hz can be represented. This tone would fold back
  // to 48000 - 32767 = 15233 Hz, so it must be silent.
  const std::vector<float> s = Render({{0, 1'000'000, 32767}}, 4800);
  for (float sample : s) EXPECT_EQ(sample, 0.0f);
}

TEST(SpeakerSound, AHighToneWhistlesFarLessThanASquareWaveSampledAsItIs) {
  // At 7 kHz the seventh harmonic, 49 kHz, folds back to 1 kHz in a naive square wave.
  const std::vector<float> s = Render({{0, 1'000'000, 7000}}, kRate / 2);
  std::vector<float> naive;
  for (int i = 0; i < kRate / 2; ++i) {
    naive.push_back(std::fmod(7000.0 * i / kRate, 1.0) < 0.5 ? 0.5f : -0.5f);
  }
  // The first tenth of a second is left out so the start of the tone does not count. The 0.4 s
  // that remain hold whole cycles of both frequencies, 400 and 2800, so neither leaks into the
  // other's sum.
  const std::size_t from = kRate / 10, to = kRate / 2;
  // The alias is taken relative to the tone itself, so a difference in loudness between the two
  // waves does not matter.
  const double ours = Strength(s, from, to, 1000) / Strength(s, from, to, 7000);
  const double theirs = Strength(naive, from, to, 1000) / Strength(naive, from, to, 7000);
  EXPECT_LT(ours, theirs / 4) << "ours " << ours << ", naive " << theirs;
}

TEST(SpeakerSound, TheWaveHasNoLastingOffset) {
  const std::vector<float> s = Render({{0, 1'000'000, 300}}, kRate / 2);
  double sum = 0;
  // The first quarter of a second is skipped to let the wave settle. The rest is 75 whole cycles
  // of 300 Hz, so the mean shows an offset and not a cut-off cycle.
  for (std::size_t i = kRate / 4; i < s.size(); ++i) sum += s[i];
  EXPECT_NEAR(sum / static_cast<double>(s.size() - kRate / 4), 0.0, 0.01);
}

}  // namespace
}  // namespace zef
