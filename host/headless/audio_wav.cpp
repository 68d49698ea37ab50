#include "host/headless/audio_wav.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace zef {

namespace {

constexpr std::int64_t kSampleRate = 48000;
constexpr std::int16_t kAmplitude = 8000;
constexpr std::size_t kBlockSamples = 16384;
constexpr std::size_t kHeaderBytes = 44;

// Sample n is taken at n / 48000 s, in whole microseconds; this is the first one taken at or after `t`.
std::int64_t FirstSampleAt(Micros t) { return (t * kSampleRate + 999'999) / 1'000'000; }

template <std::size_t N>
void PutLe(std::array<char, N>& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

// The RIFF chunk's head, the format chunk and the data chunk's head of a 16-bit mono PCM file.
std::array<char, kHeaderBytes> Header(std::int64_t samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
  std::array<char, kHeaderBytes> h{};
  auto tag = [&h](std::size_t at, const char (&name)[5]) { std::copy_n(name, 4, h.begin() + at); };
  tag(0, "RIFF");
  PutLe(h, 4, 36 + dataBytes, 4);
  tag(8, "WAVE");
  tag(12, "fmt ");
  PutLe(h, 16, 16, 4);
  PutLe(h, 20, 1, 2);  // PCM
  PutLe(h, 22, 1, 2);  // mono
  PutLe(h, 24, kSampleRate, 4);
  PutLe(h, 28, kSampleRate * 2, 4);
  PutLe(h, 32, 2, 2);
  PutLe(h, 34, 16, 2);
  tag(36, "data");
  PutLe(h, 40, dataBytes, 4);
  return h;
}

// The samples, gathered into blocks that go to the file in one call each.
class SampleBlocks {
 public:
  explicit SampleBlocks(std::ofstream& out) : m_out(out) {}

  void Repeat(std::int16_t value, std::int64_t count) {
    const auto bits = static_cast<std::uint16_t>(value);
    const auto low = static_cast<char>(bits & 0xFF), high = static_cast<char>(bits >> 8);
    while (count > 0) {
      const std::size_t n = std::min(static_cast<std::size_t>(count), kBlockSamples - m_used);
      for (std::size_t i = 2 * m_used; i < 2 * (m_used + n); i += 2) {
        m_bytes[i] = low;
        m_bytes[i + 1] = high;
      }
      m_used += n;
      count -= static_cast<std::int64_t>(n);
      if (m_used == kBlockSamples) Flush();
    }
  }

  void Flush() {
    m_out.write(m_bytes.data(), static_cast<std::streamsize>(2 * m_used));
    m_used = 0;
  }

 private:
  std::ofstream& m_out;
  std::array<char, 2 * kBlockSamples> m_bytes{};
  std::size_t m_used = 0;
};

// Samples `first` up to `last` of a tone. The square wave's phase starts with the tone: half period k
// holds the samples whose time t has floor((t - start) * 2f / 1e6) = k, and ends ceil((k + 1) * 1e6 / 2f)
// microseconds after the start.
void RenderTone(const ToneSegment& tone, std::int64_t first, std::int64_t last, SampleBlocks& samples) {
  if (tone.frequency == 0) {
    samples.Repeat(0, last - first);
    return;
  }
  const std::int64_t halvesPerSecond = 2LL * tone.frequency;
  std::int64_t at = first;
  for (std::int64_t k = 0; at < last; ++k) {
    const Micros halfEnd = tone.start + ((k + 1) * 1'000'000 + halvesPerSecond - 1) / halvesPerSecond;
    const std::int64_t until = std::min(last, FirstSampleAt(halfEnd));
    if (until <= at) continue;
    samples.Repeat(k % 2 == 0 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude), until - at);
    at = until;
  }
}

}  // namespace

std::int64_t AudioSampleCount(const std::vector<ToneSegment>& tones, Micros end) {
  Micros last = 0;
  for (const ToneSegment& tone : tones) last = std::max(last, tone.end);
  return FirstSampleAt(std::min(last, end));
}

Result<void> WriteAudioWav(const std::vector<ToneSegment>& tones, Micros end, const std::filesystem::path& path) {
  const std::int64_t total = AudioSampleCount(tones, end);
  if (total > kWavMaxSamples) {
    return Failure{"the sound lasts " + std::to_string(total / kSampleRate) +
                   " machine seconds, longer than a WAV file holds (4 GiB, " +
                   std::to_string(kWavMaxSamples / kSampleRate) + " seconds); " + path.string() + " is not written"};
  }
  std::ofstream out(path, std::ios::binary);
  const std::array<char, kHeaderBytes> header = Header(total);
  out.write(header.data(), header.size());

  // Tones arrive in order and never overlap.
  SampleBlocks samples(out);
  std::int64_t at = 0;
  for (const ToneSegment& tone : tones) {
    const std::int64_t first = std::min(std::max(at, FirstSampleAt(tone.start)), total);
    const std::int64_t last = std::min(FirstSampleAt(tone.end), total);
    if (last <= first) continue;
    samples.Repeat(0, first - at);
    RenderTone(tone, first, last, samples);
    at = last;
  }
  samples.Repeat(0, total - at);
  samples.Flush();
  if (!out) return Failure{"cannot write " + path.string()};
  return {};
}

}  // namespace zef
