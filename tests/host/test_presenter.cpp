/*
 * Checks which published screen a monitor refresh shows, with every time supplied by the test.
 * Screens go in through Publish with the moment they are due, and Take, called at a refresh, hands
 * over the newest one due by then and drops the older ones. Calls go forward in time, since a
 * screen once taken or passed over does not come back. RefreshGrid, tested last, finds the
 * refreshes around a moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/render/presenter.h"

namespace zef {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Time = Presenter::Time;

constexpr Time kRefresh = microseconds(16'667);

// A screen told apart from the others by the character in its first cell.
Screen Numbered(char c) {
  Screen screen;
  screen.cells.assign(80 * 25, Cell{});
  screen.CellAt(1, 1).character = static_cast<std::uint8_t>(c);
  return screen;
}

// A presenter on a clock of the test's own: refreshes every 16.667 ms from 0.
class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override { m_presenter.SetGrid({Time::zero(), kRefresh}); }
  void Publish(char c, Time due) {
    Screen staged = Numbered(c);
    m_presenter.Publish(staged, due);
  }
  // The screen shown at the refresh at `t`, or '-' for none.
  char ShownAt(Time t) {
    // Take fills m_front only as its result says so; with nothing new due the result is false.
    if (!m_presenter.Take(t, m_front)) return '-';
    return static_cast<char>(m_front.CellAt(1, 1).character);
  }

  Presenter m_presenter;
  Screen m_front;
};

TEST_F(PresenterTest, AScreenRedrawnAMillisecondAfterItWasClearedIsSeenRedrawn) {
  const Time t = milliseconds(3);
  Publish('0', t);                      // the cleared screen
  Publish('1', t + milliseconds(1));  // the next logo frame
  // Both are due, at 3 and 4 ms, before the refresh at 16.667 ms, so the first is skipped, and it
  // does not stay in the queue either.
  EXPECT_EQ(ShownAt(kRefresh), '1');
  EXPECT_EQ(m_presenter.Waiting(), 0U);
}

TEST_F(PresenterTest, ARefreshBetweenTheTwoShowsTheFirstAndTheNextRefreshTheSecond) {
  Publish('0', kRefresh - milliseconds(1));
  Publish('1', kRefresh + milliseconds(1));
  EXPECT_EQ(ShownAt(kRefresh), '0');
  EXPECT_EQ(ShownAt(2 * kRefresh), '1');
}

TEST_F(PresenterTest, NothingIsShownTwiceNorBeforeItIsDue) {
  Publish('A', milliseconds(20));
  EXPECT_EQ(ShownAt(kRefresh), '-') << "shown before it was due";
  // An early Take leaves the screen waiting, and NextDue still gives its moment.
  EXPECT_EQ(m_presenter.NextDue(), milliseconds(20));
  EXPECT_EQ(ShownAt(2 * kRefresh), 'A');
  EXPECT_EQ(ShownAt(3 * kRefresh), '-') << "shown twice";
  EXPECT_FALSE(m_presenter.NextDue());
}

TEST_F(PresenterTest, EachFrameOfASequenceIsShownInOrderAndTheClearedScreenOnlyWhenARefreshFallsOnIt) {
  // Twenty frames, 193.4 ms apart, each after a cleared screen 1 ms before it.
  std::vector<char> shown;
  int refreshesOnACleared = 0;
  for (int frame = 0; frame < 20; ++frame) {
    const Time at = microseconds(5'000 + 193'400 * frame);
    Publish(' ', at);
    Publish(static_cast<char>('a' + frame), at + milliseconds(1));
    // The division finds the last refresh up to 1 ms after `at`; it counts if it is not before
    // `at`. For frame 11 the cleared screen stands from 2,132.4 to 2,133.4 ms and refresh 128
    // comes at 2,133.376 ms, so it counts.
    refreshesOnACleared += kRefresh * ((at + milliseconds(1)) / kRefresh) >= at;
    // Starts at the last refresh not after `at` and runs for 40 ms, over two periods, so at least
    // one refresh follows the redrawn frame.
    for (Time refresh = kRefresh * (at / kRefresh); refresh < at + milliseconds(40); refresh += kRefresh) {
      const char c = ShownAt(refresh);
      if (c != '-') shown.push_back(c);
    }
  }
  EXPECT_EQ(std::count(shown.begin(), shown.end(), ' '), refreshesOnACleared);
  EXPECT_LE(refreshesOnACleared, 3);
  shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
  std::vector<char> expected;
  for (int frame = 0; frame < 20; ++frame) expected.push_back(static_cast<char>('a' + frame));
  // Equality rules out a lost, repeated or misplaced frame at once.
  EXPECT_EQ(shown, expected);
}

TEST_F(PresenterTest, AScreenTakenLateIsTheNewestDueThen) {
  Publish('A', milliseconds(1));
  Publish('B', milliseconds(18));
  Publish('C', milliseconds(35));
  Publish('D', milliseconds(60));
  // At 50.001 ms A, B and C are all due and C is the newest; D, due at 60 ms, has to wait for
  // 66.668 ms.
  EXPECT_EQ(ShownAt(3 * kRefresh), 'C');
  EXPECT_EQ(ShownAt(4 * kRefresh), 'D');
}

TEST_F(PresenterTest, TheNumbersCountEveryScreenPublished) {
  Publish('A', milliseconds(1));
  Publish('B', milliseconds(2));
  Publish('C', milliseconds(20));
  // A was passed over yet still counted, so B is number 2.
  EXPECT_EQ(m_presenter.Take(kRefresh, m_front), 2U);
  EXPECT_EQ(m_presenter.Take(2 * kRefresh, m_front), 3U);
}

TEST(RefreshGrid, FindsTheRefreshesEitherSideOfAMoment) {
  const RefreshGrid grid{milliseconds(5), milliseconds(10)};
  EXPECT_EQ(grid.AtOrBefore(milliseconds(5)), milliseconds(5));
  EXPECT_EQ(grid.AtOrBefore(milliseconds(14)), milliseconds(5));
  EXPECT_EQ(grid.AtOrAfter(milliseconds(6)), milliseconds(15));
  // Before the grid's origin the division has to round down: 4 ms is 1 ms short of the origin, and
  // rounding toward zero would give 5 ms, a refresh still to come.
  EXPECT_EQ(grid.AtOrBefore(milliseconds(4)), milliseconds(-5));
  EXPECT_EQ(grid.AtOrAfter(milliseconds(-5)), milliseconds(-5));
}

}  // namespace
}  // namespace zef
