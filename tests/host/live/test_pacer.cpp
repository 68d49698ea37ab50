/*
 * Checks the mapping between wall time and machine microseconds: one anchor pair fixes it both
 * ways, and Observe moves that anchor only when the machine has fallen too far behind to catch up.
 */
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

TEST(Pacer, AnchorTiesAMachineTimeToAWallTime) {
  Pacer pacer(kStart);
  pacer.Anchor(kStart + milliseconds(5000), 1'000'000);
  EXPECT_EQ(pacer.MachineAt(kStart + milliseconds(5000) + microseconds(7)), 1'000'007);
}

}  // namespace
}  // namespace zef
