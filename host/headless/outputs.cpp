#include "host/headless/outputs.h"

#include <cstdio>
#include <fstream>

#include "host/headless/screen_picture.h"
#include "host/render/screen_json.h"

namespace zef {

namespace {

constexpr int kSampleRate = 48000;
constexpr std::int16_t kAmplitude = 8000;

void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteScreenFiles(const Screen& screen, Micros at, const std::filesystem::path& dir, const std::string& name,
                      std::string& problem) {
  if (!WriteScreenPicture(screen, dir / (name + ".png"), problem)) return false;
  std::ofstream json(dir / (name + ".json"), std::ios::binary);
  json << ScreenJson(screen, at);
  if (!json) {
    problem = "cannot write " + (dir / (name + ".json")).string();
    return false;
  }
  return true;
}

bool WriteAudioWav(const std::vector<ToneSegment>& tones, Micros end, const std::filesystem::path& path,
                   std::string& problem) {
  const auto samples = static_cast<std::uint32_t>(end * kSampleRate / 1'000'000);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  PutLe(out, 36 + samples * 2, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, kSampleRate, 4);
  PutLe(out, kSampleRate * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out.write("data", 4);
  PutLe(out, samples * 2, 4);

  std::size_t next = 0;  // tones arrive in order and never overlap
  for (std::uint32_t n = 0; n < samples; ++n) {
    const Micros t = static_cast<Micros>(n) * 1'000'000 / kSampleRate;
    while (next < tones.size() && tones[next].end <= t) ++next;
    std::int16_t value = 0;
    if (next < tones.size() && tones[next].start <= t && tones[next].frequency > 0) {
      // A square wave whose phase starts with the tone.
      const std::int64_t elapsed = t - tones[next].start;
      const std::int64_t halfPeriods = elapsed * 2 * tones[next].frequency / 1'000'000;
      value = halfPeriods % 2 == 0 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    }
    PutLe(out, static_cast<std::uint16_t>(value), 2);
  }
  if (!out) {
    problem = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace zef
