// Reading key scripts: the start time of day.
#include <gtest/gtest.h>

#include "host/headless/script.h"

namespace zef {
namespace {

TEST(ScriptStart, ATimeOfDayIsTwoDigitsInEachPlace) {
  EXPECT_EQ(ParseTimeOfDay("23:59:59.99"), ((23LL * 60 + 59) * 60 + 59) * 1'000'000 + 990'000);
  EXPECT_EQ(ParseTimeOfDay("00:00:00.00"), 0);
  for (const char* bad : {"-3:59:59.99", "00:-1:00.00", "00:00:-1.00", "00:00:00.-1", "1 :00:00.00", "24:00:00.00"}) {
    EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
  }
  ScriptError error;
  EXPECT_FALSE(ParseScript("# before midnight?\nstart -3:59:59.99\n", error));
  EXPECT_EQ(error.line, 2);
}

}  // namespace
}  // namespace zef

namespace zef {
namespace {

TEST(ScriptSize, MillionsOfKeyStrokesAreRefusedNotAttempted) {
  ScriptError error;
  EXPECT_FALSE(ParseScript("key a x600000\nkey b x600000\n", error));
  EXPECT_EQ(error.line, 2);
  EXPECT_NE(error.message.find("more than"), std::string::npos);
}

}  // namespace
}  // namespace zef
