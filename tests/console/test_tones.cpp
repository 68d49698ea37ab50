// The speaker's play queue: tone lengths in steps of 1/32 tick, the waiting rule, silence and faults.
#include <gtest/gtest.h>

#include <cmath>

#include "console/speaker.h"
#include "support/headless_run.h"

namespace zef {
namespace {

using testing::HeadlessRun;

TEST(ToneLength, StepsFromTheDurationInTicks) {
  EXPECT_EQ(Speaker::StepsFor(0.5f), 16);
  EXPECT_EQ(Speaker::StepsFor(0.2f), 6);
  EXPECT_EQ(Speaker::StepsFor(1.0f), 33);
  EXPECT_EQ(Speaker::StepsFor(0.02f), 0);  // u = 0: no tone at all
  EXPECT_NEAR(static_cast<double>(StepsToMicros(16)), 27'462, 1);
}

TEST(ToneQueue, SixLaserTonesReturnAsTheToneBeforeHasOneStepLeft) {
  HeadlessRun run("");
  std::vector<Micros> returns;
  run.Run([&](Console& c) {
    for (int f = 800; f >= 700; f -= 20) {
      c.PlayTone(f, 0.5f);
      returns.push_back(c.Now());
    }
  });
  const auto& tones = run.host().Tones();
  ASSERT_EQ(tones.size(), 6U);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(tones[i].frequency, 800 - 20 * static_cast<int>(i));
    EXPECT_EQ(tones[i].end - tones[i].start, StepsToMicros(16));
    if (i > 0) {
      EXPECT_EQ(tones[i].start, tones[i - 1].end) << "no gap";
    }
  }
  // The first two calls return at once; each later one as the tone before it has one step left.
  EXPECT_LT(returns[1], tones[0].start);
  for (std::size_t i = 2; i < 6; ++i) {
    EXPECT_GE(returns[i], tones[i - 1].end - Speaker::kOneStep) << i;
    EXPECT_LT(returns[i], tones[i - 1].end - Speaker::kOneStep + 1000) << i;
  }
  // The program goes on while the last tone sounds: about a tone and a step before the sweep ends.
  EXPECT_NEAR(static_cast<double>(tones[5].end - returns[5]), 17 * 1716.4, 1000);
}

TEST(ToneQueue, ADurationOfZeroSilencesAndClears) {
  HeadlessRun run("");
  run.Run([&](Console& c) {
    c.PlayTone(440, 10);
    c.PlayTone(500, 10);
    c.CountingPause(20);
    c.PlayTone(0, 0);
    c.PlayTone(600, 0.2f);  // an idle speaker takes it at once
  });
  const auto& tones = run.host().Tones();
  ASSERT_EQ(tones.size(), 2U);
  EXPECT_EQ(tones[0].frequency, 440);
  EXPECT_LT(tones[0].end - tones[0].start, StepsToMicros(330));
  EXPECT_EQ(tones[1].frequency, 600);
  EXPECT_EQ(tones[1].end - tones[1].start, StepsToMicros(6));
}

TEST(ToneQueue, FrequencyAndDurationFaults) {
  struct Case {
    int frequency;
    float duration;
    bool fault;
  };
  const Case cases[] = {{36, 1, true},     {37, 1, false},     {32767, 1, false}, {32768, 1, true},
                        {-1, 1, true},     {0, 1, false},      {1, 1, true},      {440, -0.5f, true},
                        {440, 65535, false}, {440, 65536, true}, {5, 0, false}};
  for (const Case& k : cases) {
    HeadlessRun run("wait 0.5\nkey Space\n");  // the key a fault waits for
    const int status = run.Run([&](Console& c) { c.PlayTone(k.frequency, k.duration); });
    EXPECT_EQ(status == 1, k.fault) << k.frequency << " Hz, " << k.duration << " ticks";
  }
}

TEST(RandomNumbers, WholeNumbersBelowThreeHundredCoverTheRange) {
  HeadlessRun run("");
  std::vector<int> seen(301, 0);
  run.Run([&](Console& c) {
    c.SeedRandomFromClock();
    c.SeedRandomFromClock();  // twice within one tick is fine
    for (int i = 0; i < 60'000; ++i) {
      const float r = c.Random();
      ASSERT_GE(r, 0.0f);
      ASSERT_LT(r, 1.0f);
      ASSERT_EQ(r * 16777216.0f, std::floor(r * 16777216.0f));
      ++seen[static_cast<std::size_t>(r * 300)];
    }
  });
  EXPECT_EQ(seen[300], 0);
  for (int v = 0; v < 300; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 100) << v;
}

TEST(Clock, TheTimeOfDayAdvancesOncePerTick) {
  Clock clock(12LL * 3600 * 1'000'000);
  const float start = clock.TimeOfDaySeconds();
  EXPECT_NEAR(start, 43200.0f, 0.06f);
  clock.RunTo(TickStart(1) - 1);
  EXPECT_EQ(clock.TimeOfDaySeconds(), start);
  clock.RunTo(TickStart(1));
  EXPECT_GT(clock.TimeOfDaySeconds(), start);
  clock.RunTo(TickStart(182));
  EXPECT_NEAR(clock.TimeOfDaySeconds() - start, 10.0f, 0.06f);
}

}  // namespace
}  // namespace zef
