/*
 * Tests how WindowHost waits for input against the wall clock and passes on screens, tones and
 * recorded keys. A test builds a Fixture, may put keys, a pause or a quit into its exchange, from
 * a second thread where they should come during a wait, and then calls the host with a machine
 * time and a deadline in microseconds. Durations are measured on the real clock, so lower bounds
 * allow a little slack and upper bounds are loose.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/headless/headless_host.h"
#include "host/live/window_host.h"

namespace zef {
namespace {

using std::chrono::milliseconds;

// Members are built in the order they stand: wakes precedes the exchange whose callback counts in
// it, and host comes last because its initialiser uses the others. start is the wall time of
// machine time 0.
struct Fixture {
  std::atomic<int> wakes{0};
  Exchange exchange{[this](Exchange::Wake) { ++wakes; }};
  ToneTimeline timeline;
  SoundHorizon horizon;
  StringSink recording;
  Recorder recorder{{&recording}, 0, 1.0};
  WallTime start = SteadyClock::now();
  WindowHost host{exchange, timeline, horizon, &recorder, start};

  // A press of the A key at `wall`.
  void Press(const std::string& bytes, WallTime wall) {
    exchange.Send({.kind = InputEvent::Kind::KeyPress, .key = 0x1E, .bytes = bytes}, wall);
  }
};

Micros Since(WallTime t) {
  return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - t).count();
}

TEST(WindowHost, AnEventIsStampedWithTheMachineTimeOfItsMomentWithinTheWait) {
  Fixture f;
  // The moment is passed in, not read from the clock, so the expected stamp is exactly 3'000.
  f.Press("a", f.start + milliseconds(3));
  InputEvent event;
  // A wait from 0 to a second: the key came at 3 ms.
  ASSERT_TRUE(f.host.WaitForInput(0, 1'000'000, event));
  EXPECT_EQ(event.kind, InputEvent::Kind::KeyPress);
  EXPECT_EQ(event.at, 3'000);
  EXPECT_EQ(event.bytes, "a");
  EXPECT_NE(f.recording.Text().find("at 0.003000\ndown a\n"), std::string::npos) << f.recording.Text();
}

TEST(WindowHost, ABusyMachineTakesEventsAtItsOwnTime) {
  Fixture f;
  f.Press("a", f.start + milliseconds(1));
  InputEvent event;
  // Busy at machine time 0, whatever the wall clock says.
  ASSERT_TRUE(f.host.WaitForInput(0, 0, event));
  // By the wall clock the key came at 1'000, but the wait runs from 0 to 0, so the stamp stays at
  // 0.
  EXPECT_EQ(event.at, 0);
  EXPECT_FALSE(f.host.WaitForInput(0, 0, event));
}

TEST(WindowHost, AMachineAheadOfTheWallClockSleepsUntilItIsDue) {
  Fixture f;
  InputEvent event;
  EXPECT_FALSE(f.host.WaitForInput(30'000, 30'000, event));
  EXPECT_GE(Since(f.start), 29'000);
}

TEST(WindowHost, AWaitEndsAtItsDeadlineByTheWallClock) {
  Fixture f;
  InputEvent event;
  EXPECT_FALSE(f.host.WaitForInput(0, 40'000, event));
  EXPECT_GE(Since(f.start), 39'000);
  EXPECT_LT(Since(f.start), 1'000'000);
}

TEST(WindowHost, AWaitWithNoLimitEndsAtTheNextKey) {
  Fixture f;
  std::thread typist([&] {
    std::this_thread::sleep_for(milliseconds(50));
    f.Press("a", SteadyClock::now());
  });
  InputEvent event;
  ASSERT_TRUE(f.host.WaitForInput(0, kForever, event));
  typist.join();
  EXPECT_GE(event.at, 49'000);
}

TEST(WindowHost, TheQuitEndsAnyWait) {
  Fixture f;
  std::thread closer([&] {
    std::this_thread::sleep_for(milliseconds(20));
    f.exchange.RequestQuit();
  });
  InputEvent event;
  ASSERT_TRUE(f.host.WaitForInput(0, kForever, event));
  closer.join();
  EXPECT_EQ(event.kind, InputEvent::Kind::Quit);
}

TEST(WindowHost, APauseStopsTheMachinesClock) {
  Fixture f;
  std::thread player([&] {
    std::this_thread::sleep_for(milliseconds(10));
    f.exchange.Pause(SteadyClock::now());
    std::this_thread::sleep_for(milliseconds(200));
    f.exchange.Resume(SteadyClock::now());
  });
  InputEvent event;
  // A 100 ms wait that was paused for 200 ms after 10 ms ends some 300 ms after it began.
  EXPECT_FALSE(f.host.WaitForInput(0, 100'000, event));
  player.join();
  // 10 ms before the pause, 200 ms standing still and the remaining 90 ms make 300, less 10 ms of
  // slack.
  EXPECT_GE(Since(f.start), 290'000);
}

TEST(WindowHost, ScreensAreHandedOverAndWakeTheWindowOnce) {
  Fixture f;
  Screen screen;
  screen.cells.assign(80 * 25, Cell{});
  screen.CellAt(1, 1).character = 'Z';
  f.host.ShowScreen(screen, 0);
  screen.CellAt(1, 1).character = 'P';
  f.host.ShowScreen(screen, 0);
  // The second screen replaces the first before the window has taken it, and no second wake is
  // sent before Acknowledge.
  EXPECT_EQ(f.wakes.load(), 1);
  Screen front;
  ASSERT_TRUE(f.exchange.TakeScreen(front));
  EXPECT_EQ(front.CellAt(1, 1).character, 'P');
  EXPECT_FALSE(f.exchange.TakeScreen(front));
  f.exchange.Acknowledge();
  f.host.ShowScreen(screen, 0);
  EXPECT_EQ(f.wakes.load(), 2);
}

TEST(WindowHost, TonesGoToTheTimelineAndASilenceCutsThem) {
  Fixture f;
  f.host.QueueTone({1'000, 28'463, 800});
  f.host.QueueTone({28'463, 55'926, 780});
  f.host.SilenceSpeaker(10'000);
  std::vector<ToneSegment> tones;
  f.timeline.Take(0, 100'000, tones);
  ASSERT_EQ(tones.size(), 1U);
  // The silence at 10'000 shortens the tone that runs from 1'000 to 28'463 and drops the one that
  // would start at 28'463.
  EXPECT_EQ(tones[0], (ToneSegment{1'000, 10'000, 800}));
}

TEST(WindowHost, AReplaysEventsComeAtTheirOwnMachineTimesByTheWallClock) {
  Fixture f;
  HeadlessHost keys(*ParseScript("at 0.004\ndown a\nat 0.006\nup a\n", "replay"), {kForever});
  WindowHost host{f.exchange, f.timeline, f.horizon, nullptr, f.start, &keys};
  InputEvent event;
  // The first key is due at 4'000, past this deadline of 2'000, so the wait ends without an event
  // and the key is left for the next one.
  EXPECT_FALSE(host.WaitForInput(0, 2'000, event));
  ASSERT_TRUE(host.WaitForInput(2'000, kForever, event));
  EXPECT_EQ(event.kind, InputEvent::Kind::KeyPress);
  EXPECT_EQ(event.at, 4'000);
  EXPECT_EQ(event.bytes, "a");
  EXPECT_GE(Since(f.start), 3'900);
  ASSERT_TRUE(host.WaitForInput(4'100, 1'000'000, event));
  EXPECT_EQ(event.kind, InputEvent::Kind::KeyRelease);
  EXPECT_EQ(event.at, 6'000);
  EXPECT_GE(Since(f.start), 5'900);
}

TEST(WindowHost, TheQuitEndsAReplaysWait) {
  Fixture f;
  HeadlessHost keys(*ParseScript("at 100\nkey a\n", "replay"), {kForever});
  WindowHost host{f.exchange, f.timeline, f.horizon, nullptr, f.start, &keys};
  f.exchange.RequestQuit();
  InputEvent event;
  ASSERT_TRUE(host.WaitForInput(0, kForever, event));
  EXPECT_EQ(event.kind, InputEvent::Kind::Quit);
  // The script's only key is due at 100 s, so ending within 1 s shows that the quit ended the
  // wait.
  EXPECT_LT(Since(f.start), 1'000'000);
}

}  // namespace
}  // namespace zef
