#include <gtest/gtest.h>

#include "host/live/pacer.h"

namespace zef {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

const WallTime kStart = WallTime{} + std::chrono::hours(1);

TEST(Pacer, MachineTimeIsDueAsTheWallClockRunsFromTheStart) {
  const Pacer pacer(kStart);
  EXPECT_EQ(pacer.MachineAt(kStart), 0);
  EXPECT_EQ(pacer.MachineAt(kStart + milliseconds(250)), 250'000);
  EXPECT_EQ(pacer.WallAt(1'500'000), kStart + milliseconds(1500));
}

TEST(Pacer, AMachineAFewMillisecondsAheadSleeps) {
  const Pacer pacer(kStart);
  // At 10 ms of wall time the machine is due at 10'000. A lead of exactly 2'000 microseconds is
  // still allowed, and one more is too far.
  EXPECT_FALSE(pacer.TooFarAhead(12'000, kStart + milliseconds(10)));
  EXPECT_TRUE(pacer.TooFarAhead(12'001, kStart + milliseconds(10)));
}

TEST(Pacer, AMachineAlittleBehindCatchesUp) {
  Pacer pacer(kStart);
  // The machine is 20 ms late, which is little enough to leave the anchor alone, so the time due
  // stays 100'000 and the machine has to catch up.
  pacer.Observe(80'000, kStart + milliseconds(100));
  EXPECT_EQ(pacer.MachineAt(kStart + milliseconds(100)), 100'000);
}

TEST(Pacer, AStallIsGivenUpRatherThanCaughtUpInABurst) {
  Pacer pacer(kStart);
  // The machine was at 100 ms when half a second of wall time went by.
  pacer.Observe(100'000, kStart + milliseconds(600));
  // The machine was 500 ms late, so the anchor moved: 100'000 is now due at 600 ms, and time runs
  // on from there at the normal rate.
  EXPECT_EQ(pacer.MachineAt(kStart + milliseconds(600)), 100'000);
  EXPECT_EQ(pacer.MachineAt(kStart + milliseconds(610)), 110'000);
  EXPECT_EQ(pacer.WallAt(100'000), kStart + milliseconds(600));
}

// A replay watched fast: the allowances ahead and behind are wall time, so a timer a few milliseconds
// late costs a replay at 8x no machine time, and the machine is as far ahead as at 1x when it sleeps.
TEST(Pacer, AtAFasterRateTheAllowancesAreWallTime) {
  struct Case {
    double rate;
    Micros behind;  // machine microseconds behind the due time, 100 ms of wall time after the rate began
    bool givenUp;
  };
  for (const Case c : {Case{1, 24'000, false}, Case{1, 26'000, true}, Case{4, 96'000, false}, Case{4, 104'000, true},
                       Case{8, 80'000, false}, Case{8, 192'000, false}, Case{8, 208'000, true}}) {
    Pacer pacer(kStart);
    pacer.SetRate(kStart, c.rate);
    const WallTime wall = kStart + milliseconds(100);
    const Micros due = pacer.MachineAt(wall);
    pacer.Observe(due - c.behind, wall);
    EXPECT_EQ(pacer.MachineAt(wall), c.givenUp ? due - c.behind : due) << "rate " << c.rate << ", " << c.behind;
  }
  Pacer pacer(kStart);
  pacer.SetRate(kStart, 8);
  EXPECT_FALSE(pacer.TooFarAhead(96'000, kStart + milliseconds(10)));
  EXPECT_TRUE(pacer.TooFarAhead(96'016, kStart + milliseconds(10)));
}

TEST(Pacer, AnchorTiesAMachineTimeToAWallTime) {
  Pacer pacer(kStart);
  pacer.Anchor(kStart + milliseconds(5000), 1'000'000);
  EXPECT_EQ(pacer.MachineAt(kStart + milliseconds(5000) + microseconds(7)), 1'000'007);
}

}  // namespace
}  // namespace zef
