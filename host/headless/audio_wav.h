#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/result.h"
#include "console/tone_segment.h"

namespace zef {

// audio.wav: the speaker rendered from the tone timeline, 48 kHz, 16-bit, mono PCM.

// The most samples a WAV file can hold: its RIFF header counts the bytes that follow it in 32 bits,
// which at 48 kHz is about 44,739 machine seconds (12 hours 25 minutes).
constexpr std::int64_t kWavMaxSamples = (0xFFFF'FFFFLL - 36) / 2;

// How many samples the file holds: from machine time 0 to the end of the last tone (silent tones
// included), cut at `end`, the moment the program ended. No tones, no samples.
std::int64_t AudioSampleCount(const std::vector<ToneSegment>& tones, Micros end);

// Writes the speaker from machine time 0 to the end of the last tone: a square wave for each tone,
// silence between. When the sound is too long for the format it writes nothing and says so.
Result<void> WriteAudioWav(const std::vector<ToneSegment>& tones, Micros end, const std::filesystem::path& path);

}  // namespace zef
