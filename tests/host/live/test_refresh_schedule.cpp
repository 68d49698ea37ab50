/*
 * Checks how a grid of screen refreshes is laid from a start time and a period, and when the
 * window must wake to choose the picture for one. The lead moves that choice ahead of its refresh.
 * Present marks a refresh as served, so the next wake goes to the one after, and Rephase shifts
 * the grid to a time actually observed.
 */
#include <gtest/gtest.h>

#include "host/live/refresh_schedule.h"

namespace zef {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

const WallTime kStart = WallTime(std::chrono::seconds(100));
constexpr std::chrono::nanoseconds kRefresh = microseconds(16'667);

TEST(RefreshSchedule, AScreenDueBetweenRefreshesWakesTheWindowForTheNext) {
  const RefreshSchedule schedule(kStart, kRefresh, milliseconds(0));
  // A time between two refreshes rounds up to the next one, while a time exactly on a refresh
  // stays there. RefreshAt goes the other way, back to the refresh already reached.
  EXPECT_EQ(schedule.WakeFor(kStart + milliseconds(3)), kStart + kRefresh);
  EXPECT_EQ(schedule.WakeFor(kStart + kRefresh), kStart + kRefresh);
  EXPECT_EQ(schedule.RefreshAt(kStart + kRefresh + milliseconds(5)), kStart + kRefresh);
}

TEST(RefreshSchedule, ARefreshThatHadItsPictureGetsNoOther) {
  RefreshSchedule schedule(kStart, kRefresh, milliseconds(0));
  schedule.Present(kStart + kRefresh);
  EXPECT_TRUE(schedule.Presented(schedule.RefreshAt(kStart + kRefresh + milliseconds(9))));
  EXPECT_EQ(schedule.WakeFor(kStart + milliseconds(10)), kStart + 2 * kRefresh);
}

TEST(RefreshSchedule, WithALeadThePictureIsChosenBeforeItsRefreshAndTheRefreshesFollowThePresents) {
  RefreshSchedule schedule(kStart, kRefresh, milliseconds(2));
  EXPECT_EQ(schedule.WakeFor(kStart + milliseconds(3)), kStart + kRefresh - milliseconds(2));
  EXPECT_EQ(schedule.RefreshAt(kStart + kRefresh - milliseconds(2)), kStart + kRefresh);
  schedule.Present(kStart + kRefresh);
  schedule.Rephase(kStart + kRefresh + milliseconds(1));
  // The second refresh after the start is at 33.334 ms. The shift adds 1 ms and the lead takes off
  // 2, so the wake is at 32.334 ms.
  EXPECT_EQ(schedule.WakeFor(kStart + kRefresh), kStart + 2 * kRefresh + milliseconds(1) - milliseconds(2));
}

TEST(RefreshSchedule, TheNextChoiceIsAtTheFollowingRefreshLessTheLead) {
  for (const milliseconds lead : {milliseconds(0), milliseconds(2)}) {
    const RefreshSchedule schedule(kStart, kRefresh, lead);
    // From the moment a refresh's picture is chosen to just before the next one's.
    for (const WallTime now : {kStart + kRefresh - lead, kStart + kRefresh + milliseconds(7),
                               kStart + 2 * kRefresh - lead - microseconds(1)}) {
      // With a lead of 2 ms, the times 14.667, 23.667 and 31.333 ms all give 31.334 ms. At the
      // very moment of a choice the answer is the following one, so a caller waiting for it never
      // gets the present time back.
      EXPECT_EQ(schedule.NextChoice(now), kStart + 2 * kRefresh - lead) << lead.count();
      EXPECT_GT(schedule.NextChoice(now), now);
    }
  }
}

}  // namespace
}  // namespace zef
