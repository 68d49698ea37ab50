#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/live/speaker_output.h"

namespace zef {
namespace {

using std::chrono::milliseconds;

constexpr int kRate = 48000;
constexpr std::size_t kBuffer = 480;  // 10 ms
const WallTime kStart = WallTime{} + std::chrono::hours(1);

struct Device {
  ToneTimeline timeline;
  SoundHorizon horizon;
  SpeakerOutput output{timeline, horizon, kRate, 0.5f};
  std::vector<float> heard;

  // One callback of the device at `wall`.
  void Pull(WallTime wall) {
    std::vector<float> buffer(kBuffer);
    output.Fill(buffer, wall);
    heard.insert(heard.end(), buffer.begin(), buffer.end());
  }
  // The first and last loud sample.
  std::pair<std::size_t, std::size_t> Sounding() const {
    std::size_t first = heard.size(), last = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
      if (std::fabs(heard[i]) > 0.25f) {
        first = std::min(first, i);
        last = i;
      }
    }
    return {first, last};
  }
};

// The machine waits for a key while the wall clock runs: its horizon runs with the wall clock.
void Waiting(Device& device, Micros now) { device.horizon.Report({now, kForever, Pacer(kStart), {}}); }

TEST(SpeakerOutput, SilentUntilTheMachineHasStarted) {
  Device device;
  device.Pull(kStart);
  for (float s : device.heard) EXPECT_EQ(s, 0.0f);
}

TEST(SpeakerOutput, PlaysTheMachinesTimeAFixedLagBehind) {
  Device device;
  Waiting(device, 0);
  device.timeline.Add({105'000, 105'000 + 27'463, 800});
  for (int k = 0; k < 20; ++k) device.Pull(kStart + milliseconds(100 + 10 * k));
  // The first callback, at 100 ms, plays from 100 ms - the lag: the tone starts 15 ms in.
  const auto [first, last] = device.Sounding();
  EXPECT_NEAR(static_cast<double>(first), (105'000 - 100'000 + SpeakerOutput::kLag) * kRate / 1e6, 1.0);
  EXPECT_NEAR(static_cast<double>(last - first + 1), 27'463 * kRate / 1e6, 2.0);
}

TEST(SpeakerOutput, AToneQueuedPlaysOnThroughAStallOfTheMachine) {
  Device device;
  // Busy at 100 ms, then stuck there: the tone it queued still sounds to its end.
  device.horizon.Report({100'000, 100'000, Pacer(kStart), {}});
  device.timeline.Add({95'000, 95'000 + 27'463, 800});
  for (int k = 0; k < 10; ++k) device.Pull(kStart + milliseconds(100 + 10 * k));
  const auto [first, last] = device.Sounding();
  EXPECT_NEAR(static_cast<double>(last - first + 1), 27'463 * kRate / 1e6, 2.0);
}

TEST(SpeakerOutput, SilenceIsNotPlayedAheadOfTheMachine) {
  Device device;
  device.horizon.Report({100'000, 100'000, Pacer(kStart), {}});
  for (int k = 0; k < 10; ++k) device.Pull(kStart + milliseconds(100 + 10 * k));
  // The machine comes back and queues a tone just after where it stood: none of it is lost.
  device.horizon.Report({100'000, kForever, Pacer(kStart + milliseconds(200), 100'000), {}});
  device.timeline.Add({101'716, 101'716 + 10'297, 700});
  for (int k = 0; k < 10; ++k) device.Pull(kStart + milliseconds(210 + 10 * k));
  const auto [first, last] = device.Sounding();
  ASSERT_LT(first, device.heard.size());
  EXPECT_NEAR(static_cast<double>(last - first + 1), 10'297 * kRate / 1e6, 2.0);
}

TEST(SpeakerOutput, TheMuteDeviceFillsSilenceQuickly) {
  Device device;
  Waiting(device, 0);
  for (int k = 0; k < 100; ++k) device.Pull(kStart + milliseconds(10 * k));
  for (float s : device.heard) EXPECT_EQ(s, 0.0f);
}

}  // namespace
}  // namespace zef
