// The type-ahead buffer, the typematic repeat and WaitKeyOrSeconds, in machine time.
#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "console/machine_time.h"
#include "support/headless_run.h"

namespace zef {
namespace {

using testing::HeadlessRun;

// Seventeen presses go into a buffer of fifteen, so two are lost, yet "a" and "b" still come out
// first: the overflow does not push out the oldest keys. Presses counts the lost ones too, hence
// 17. Two takes and thirteen more empty the buffer, and Take then gives an empty string.
TEST(KeyQueue, FirstInFirstOutAndFifteenKeysAtMost) {
  Keyboard k;
  for (int i = 0; i < 17; ++i) k.Press(0, 0x1E, std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(k.Waiting(), 15U);
  EXPECT_EQ(k.Take(), "a");
  EXPECT_EQ(k.Take(), "b");
  for (int i = 0; i < 13; ++i) k.Take();
  EXPECT_EQ(k.Take(), "");
  EXPECT_EQ(k.Presses(), 17U);
}

// The first repeat is due 500,000 µs after the press: 1,000 + 500,000 = 501,000. Repeat queues the
// key again and moves the due time on by one period, counted from the old due time. A release
// stops further repeats but leaves the two queued keys alone, and a repeat counts as a press.
TEST(KeyQueue, AHeldKeyRepeatsAfterHalfASecondAtTheTypematicRate) {
  Keyboard k;
  k.Press(1000, 0xE048, std::string("\0H", 2));
  EXPECT_EQ(k.NextRepeat(), 501'000);
  k.Repeat();
  EXPECT_EQ(k.NextRepeat(), 501'000 + Keyboard::kRepeatPeriod);
  k.Release(0xE048);
  EXPECT_EQ(k.NextRepeat(), kForever);
  EXPECT_EQ(k.Waiting(), 2U);
  // Shift alone queues nothing and does not repeat, but it is a press.
  k.Press(0, 0x2A, "");
  EXPECT_EQ(k.NextRepeat(), kForever);
  EXPECT_EQ(k.Presses(), 3U);
}

TEST(ReadKeyNoWait, EmptyAtOnceAndExtendedKeysAsTwoBytes) {
  // The first read comes before the keys, which the script holds back for a second. Each of the
  // three waits is then ended by one new press, so all three keys are queued before the four
  // reads; the fourth finds nothing.
  HeadlessRun run("wait 1\nkey Up\nkey Kp8\nkey a\n");
  std::vector<std::string> keys;
  run.Run([&](Console& c) {
    keys.push_back(c.ReadKeyNoWait());
    c.WaitKeyOrSeconds(2);
    c.WaitKeyOrSeconds(2);
    c.WaitKeyOrSeconds(2);
    for (int i = 0; i < 4; ++i) keys.push_back(c.ReadKeyNoWait());
  });
  const std::vector<std::string> expected = {"", std::string("\0H", 2), std::string("\0H", 2), "a", ""};
  EXPECT_EQ(keys, expected);
}

TEST(WaitKeyOrSeconds, AQueuedKeyDoesNotEndItANewPressDoesAndQueuesBehind) {
  HeadlessRun run("key a\nwait 3\nkey b\n");
  std::string first;
  Micros ended = 0;
  run.Run([&](Console& c) {
    c.CountingPause(4);  // 'a' arrives while the program is busy
    // Zero seconds means no time limit. 'a' is already queued, so only the press of 'b' at 3 s can
    // end this wait, and the two reads then give both keys in order.
    c.WaitKeyOrSeconds(0);
    ended = c.Now();
    first = c.ReadKeyNoWait();
    first += c.ReadKeyNoWait();
  });
  EXPECT_GT(ended, 3'000'000);
  EXPECT_LT(ended, 3'010'000);
  EXPECT_EQ(first, "ab");
}

TEST(WaitKeyOrSeconds, ALoneShiftEndsItAndQueuesNothing) {
  HeadlessRun run("wait 2\nkey Shift\n");
  // Starts as a value that no read here gives, so that the empty string below is proof of the
  // read.
  std::string key = "?";
  Micros ended = 0;
  run.Run([&](Console& c) {
    c.WaitKeyOrSeconds(0);
    ended = c.Now();
    key = c.ReadKeyNoWait();
  });
  EXPECT_GE(ended, 2'000'000);
  EXPECT_LT(ended, 2'010'000);
  EXPECT_EQ(key, "");
}

TEST(WaitKeyOrSeconds, AReleaseDoesNotEndIt) {
  HeadlessRun run("down a\nwait 0.1\nup a\n");
  Micros ended = 0;
  run.Run([&](Console& c) {
    // The press has to land in this pause; otherwise it would end the wait below. The release at
    // 0.1 s then falls inside the wait, and comes before the half second at which a repeat would
    // be a new press.
    c.CountingPause(1);
    c.WaitKeyOrSeconds(1);
    ended = c.Now();
  });
  EXPECT_GT(ended, 900'000);
}

TEST(WaitKeyOrSeconds, CountsTicksFromTheFirstTickAfterTheCall) {
  struct Case {
    int seconds;
    std::int64_t ticks;
  };
  // At about 18.2 ticks a second, 6 seconds are 109.2 ticks, and the fraction is dropped. A call
  // made during tick 5 with 1 second counts from tick 6 and ends at the start of tick 24.
  for (const Case& c : {Case{1, 18}, Case{2, 36}, Case{6, 109}}) {
    HeadlessRun run("");
    Micros start = 0, end = 0;
    run.Run([&](Console& console) {
      console.CountingPause(1);
      start = console.Now();
      console.WaitKeyOrSeconds(c.seconds);
      end = console.Now();
    });
    // The call itself costs a little machine time before the wait begins.
    EXPECT_EQ(end, TickStart(TicksAt(start) + 1 + c.ticks)) << c.seconds;
  }
}

TEST(WaitKeyOrSeconds, AHeldKeyRepeatsWhileTheProgramWaits) {
  HeadlessRun run("down Right\nwait 1.2\nup Right\n");
  std::string keys;
  run.Run([&](Console& c) {
    c.WaitKeyOrSeconds(2);  // the first press ends this one
    // Eight of these waits are ended by repeats; the others run out their time. Right is an
    // extended key of two bytes, so nine keys make 18 characters.
    for (int i = 0; i < 10; ++i) c.WaitKeyOrSeconds(2);
    for (std::string k; !(k = c.ReadKeyNoWait()).empty();) keys += k;
  });
  // One press at 0, repeats from 0.5 s every 91.7 ms until the release at 1.2 s: 1 + 8 keys.
  EXPECT_EQ(keys.size(), 2U * 9);
}

}  // namespace
}  // namespace zef
