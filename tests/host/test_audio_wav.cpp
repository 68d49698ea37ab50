// audio.wav: the speaker from machine time 0 to the end of its last tone, 48 kHz, 16-bit, mono, and
// never a header that the format cannot hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/headless/audio_wav.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

constexpr Micros kSecond = 1'000'000;

// A WAV file read back: the sizes its header gives, and its samples.
struct Wav {
  std::uint32_t riffSize = 0;
  std::uint32_t dataSize = 0;
  std::vector<std::int16_t> samples;
};

std::uint32_t Le(const std::vector<char>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

class AudioWav : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove(m_path); }

  // Writes the file and reads it back, checking the fixed fields of the header on the way.
  Wav WriteAndRead(const std::vector<ToneSegment>& tones, Micros end) {
    const Result<void> written = WriteAudioWav(tones, end, m_path);
    EXPECT_TRUE(written) << written.Error();
    std::ifstream in(m_path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Wav wav;
    if (bytes.size() < 44) {
      ADD_FAILURE() << "no header: " << bytes.size() << " bytes";
      return wav;
    }
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le(bytes, 16, 4), 16U);
    EXPECT_EQ(Le(bytes, 20, 2), 1U) << "PCM";
    EXPECT_EQ(Le(bytes, 22, 2), 1U) << "mono";
    EXPECT_EQ(Le(bytes, 24, 4), 48'000U);
    EXPECT_EQ(Le(bytes, 28, 4), 96'000U);
    EXPECT_EQ(Le(bytes, 32, 2), 2U);
    EXPECT_EQ(Le(bytes, 34, 2), 16U);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    wav.riffSize = Le(bytes, 4, 4);
    wav.dataSize = Le(bytes, 40, 4);
    EXPECT_EQ(wav.riffSize, bytes.size() - 8);
    EXPECT_EQ(wav.dataSize, bytes.size() - 44);
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
      wav.samples.push_back(static_cast<std::int16_t>(Le(bytes, at, 2)));
    }
    return wav;
  }

  fs::path m_path = fs::temp_directory_path() /
                    ("zef_test_audio_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav");
};

TEST_F(AudioWav, OneSamplePerTwentyFourthOfAMillisecondUpToTheLastTonesEnd) {
  const Wav wav = WriteAndRead({{100'000, 127'462, 800}, {127'462, 154'924, 780}}, 500'000);
  // Sample 7436 is taken at 154,916 microseconds, in the last tone; the silence after it is not written.
  ASSERT_EQ(wav.samples.size(), 7'437U);
  EXPECT_EQ(wav.samples[100], 0);  // silence before the first tone
  EXPECT_NE(wav.samples[4800 + 10], 0);
  EXPECT_NE(wav.samples[7'436], 0);
  int changes = 0;  // 800 Hz for 27.46 ms: about 44 half periods
  for (std::size_t n = 4801; n < 6118; ++n) changes += (wav.samples[n] > 0) != (wav.samples[n - 1] > 0);
  EXPECT_NEAR(changes, 43, 1);
}

TEST_F(AudioWav, EverySampleIsTheSquareWaveAtItsWholeMicrosecond) {
  // Tones end to end, with gaps, silent ones, and frequencies from the lowest to the highest.
  const std::vector<ToneSegment> tones = {
      {0, 40'000, 37},          {40'000, 61'111, 440},    {70'001, 90'000, 32767}, {90'000, 95'000, 0},
      {95'000, 123'457, 12345}, {200'000, 200'021, 1000}, {250'000, 333'333, 801},
  };
  const Wav wav = WriteAndRead(tones, 10 * kSecond);
  ASSERT_EQ(wav.samples.size(), 16'000U);
  for (std::size_t n = 0; n < wav.samples.size(); ++n) {
    const Micros t = static_cast<Micros>(n) * kSecond / 48'000;
    std::int16_t expected = 0;
    for (const ToneSegment& tone : tones) {
      if (tone.start <= t && t < tone.end && tone.frequency > 0) {
        expected = (t - tone.start) * 2 * tone.frequency / kSecond % 2 == 0 ? 8000 : -8000;
      }
    }
    ASSERT_EQ(wav.samples[n], expected) << "sample " << n << " at " << t << " microseconds";
  }
}

TEST_F(AudioWav, WithNoToneItHoldsNoSamples) {
  const Wav wav = WriteAndRead({}, 600 * kSecond);
  EXPECT_EQ(wav.riffSize, 36U);
  EXPECT_EQ(wav.dataSize, 0U);
}

TEST_F(AudioWav, TheEndOfTheProgramCutsATone) {
  const Wav wav = WriteAndRead({{0, 2 * kSecond, 440}}, kSecond / 4);
  EXPECT_EQ(wav.samples.size(), 12'000U);
}

TEST(AudioSampleCount, FromMachineTimeZeroToTheLastTonesEndCutAtTheProgramsEnd) {
  // Sample kWavMaxSamples - 1 is taken 44,739.242270 s into the run, the last moment a WAV file reaches.
  struct Case {
    std::vector<ToneSegment> tones;
    Micros end;
    std::int64_t samples;
  };
  const Case cases[] = {
      {{}, 600 * kSecond, 0},
      {{{0, 0, 440}}, kSecond, 0},
      {{{0, 1, 440}}, kSecond, 1},
      {{{0, 21, 440}}, kSecond, 2},
      {{{0, 22, 440}}, kSecond, 2},
      {{{kSecond, 2 * kSecond, 440}}, 600 * kSecond, 96'000},
      {{{kSecond, 2 * kSecond, 440}, {2 * kSecond, 3 * kSecond, 0}}, 600 * kSecond, 144'000},  // a silent tone too
      {{{kSecond, 2 * kSecond, 440}}, kSecond + kSecond / 2, 72'000},
      {{{0, 44'739'242'270, 440}}, 50'000 * kSecond, kWavMaxSamples},
      {{{0, 44'739'242'271, 440}}, 50'000 * kSecond, kWavMaxSamples + 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AudioSampleCount(c.tones, c.end), c.samples) << (c.tones.empty() ? 0 : c.tones.back().end);
  }
  // The largest count whose RIFF size (36 bytes of header and two bytes a sample) fits in 32 bits.
  EXPECT_LE(36 + 2 * kWavMaxSamples, 0xFFFF'FFFFLL);
  EXPECT_GT(36 + 2 * (kWavMaxSamples + 1), 0xFFFF'FFFFLL);
}

TEST_F(AudioWav, PastTheFormatsLimitItWritesNothingAndSaysWhy) {
  const Result<void> written = WriteAudioWav({{0, 44'739'242'271, 440}}, 50'000 * kSecond, m_path);
  ASSERT_FALSE(written);
  EXPECT_FALSE(fs::exists(m_path));
  EXPECT_NE(written.Error().find("longer than a WAV file holds"), std::string::npos) << written.Error();
  EXPECT_NE(written.Error().find(m_path.string()), std::string::npos) << written.Error();
}

}  // namespace
}  // namespace zef
