// Reading key scripts: the start time of day, their size, speed changes.
#include <gtest/gtest.h>

#include "host/headless/script.h"
#include "support/headless_run.h"

namespace zef {
namespace {

TEST(ScriptStart, ATimeOfDayIsTwoDigitsInEachPlace) {
  // The result is in microseconds since midnight, each hundredth being 10,000 of them:
  // 86,399,990,000 for this time.
  EXPECT_EQ(ParseTimeOfDay("23:59:59.99"), ((23LL * 60 + 59) * 60 + 59) * 1'000'000 + 990'000);
  EXPECT_EQ(ParseTimeOfDay("00:00:00.00"), 0);
  // The signs and the space keep every field two characters wide, so a check of the length alone
  // would accept them; the last one is out of range.
  for (const char* bad : {"-3:59:59.99", "00:-1:00.00", "00:00:-1.00", "00:00:00.-1", "1 :00:00.00", "24:00:00.00"}) {
    EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
  }
  const Result<Script> script = ParseScript("# before midnight?\nstart -3:59:59.99\n", "keys");
  ASSERT_FALSE(script);
  EXPECT_EQ(script.Error(), "keys:2: start needs a time of day as HH:MM:SS.hh");
}


TEST(ScriptSize, MillionsOfKeyStrokesAreRefusedNotAttempted) {
  const Result<Script> script = ParseScript("key a x600000\nkey b x600000\n", "keys");
  ASSERT_FALSE(script);
  EXPECT_EQ(script.Error().rfind("keys:2: the script holds more than", 0), 0U) << script.Error();
}


TEST(ScriptSpeed, LaterInAScriptItChangesTheSpeedThere) {
  const Result<Script> script = ParseScript("speed 2\nidle\nspeed 0.5\ndown #\nup #\n", "keys");
  ASSERT_TRUE(script) << script.Error();
  // A speed before the first command becomes the script's own speed and is not in the list; the
  // later one is the second of four commands.
  EXPECT_EQ(script->speed, 2);
  ASSERT_EQ(script->commands.size(), 4U);
  EXPECT_EQ(script->commands[1].kind, ScriptCommand::Kind::Speed);
  EXPECT_EQ(script->commands[1].speed, 0.5);
  EXPECT_EQ(script->commands[2].Bytes(), "#");  // "down #" holds the key, not a comment
}

}  // namespace
}  // namespace zef


namespace zef {
namespace {

TEST(ScriptSpeed, APCMadeTwiceAsFastCountsItsPausesInHalfTheTime) {
  auto pause = [](const std::string& script) {
    testing::HeadlessRun run(script);
    Micros spent = 0;
    run.Run([&](Console& c) {
      c.CountingPause(10);  // the speed change arrives here
      const Micros start = c.Now();
      c.CountingPause(1000);
      spent = c.Now() - start;
    });
    return spent;
  };
  const Micros normal = pause("");
  const Micros fast = pause("wait 0\nspeed 2\n");
  // One per cent of slack allows for the pause not halving exactly.
  EXPECT_NEAR(static_cast<double>(fast), normal / 2.0, normal * 0.01);
}

}  // namespace
}  // namespace zef
