// Reading key scripts: the start time of day, their size, speed changes.
#include <gtest/gtest.h>

#include "host/script/reader.h"

namespace zef {
namespace {

TEST(ScriptStart, ATimeOfDayThatIsNoneFailsOnItsLine) {
  const Result<Script> script = ParseScript("# before midnight?\nstart -3:59:59.99\n", "keys");
  ASSERT_FALSE(script);
  EXPECT_EQ(script.Error(), "keys:2: start needs a time of day as HH:MM:SS.hh");
}

TEST(ScriptSize, MillionsOfKeyStrokesAreRefusedNotAttempted) {
  // The first line passes by itself; the second takes the total over the limit and is the one
  // named. The test leaves the limit's value open by checking only the start of the message.
  const Result<Script> script = ParseScript("key a x600000\nkey b x600000\n", "keys");
  ASSERT_FALSE(script);
  EXPECT_EQ(script.Error().rfind("keys:2: the script holds more than", 0), 0U) << script.Error();
}

TEST(ScriptSpeed, LaterInAScriptItChangesTheSpeedThere) {
  // The speed before any command becomes the script's own. The one after idle becomes a command in
  // its place, which makes four: idle, speed, down, up.
  const Result<Script> script = ParseScript("speed 2\nidle\nspeed 0.5\ndown #\nup #\n", "keys");
  ASSERT_TRUE(script) << script.Error();
  EXPECT_EQ(script->speed, 2);
  ASSERT_EQ(script->commands.size(), 4U);
  EXPECT_EQ(script->commands[1].kind, ScriptCommand::Kind::Speed);
  EXPECT_EQ(script->commands[1].speed, 0.5);
  EXPECT_EQ(script->commands[2].Bytes(), "#");  // "down #" holds the key, not a comment
}

TEST(ScriptSpeed, ASpeedOutsideThePcsRangeFailsWithTheRange) {
  // Just above the upper end of the range, 1000.
  const Result<Script> script = ParseScript("speed 1001\n", "keys");
  ASSERT_FALSE(script);
  EXPECT_EQ(script.Error(), "keys:1: speed needs a factor from 0.01 to 1000");
}

}  // namespace
}  // namespace zef
