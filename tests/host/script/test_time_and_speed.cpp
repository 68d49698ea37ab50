// The script's texts of times of day, seconds and speeds, read and written.
#include <gtest/gtest.h>

#include "console/decimal_text.h"
#include "host/script/time_and_speed.h"

namespace zef {
namespace {

// The last hundredth of a second in a day: 86,399 whole seconds and 99 hundredths, or
// 86,399,990,000 microseconds.
constexpr Micros kLastHundredth = ((23LL * 60 + 59) * 60 + 59) * 1'000'000 + 990'000;

TEST(TimeOfDay, IsTwoDigitsInEachPlace) {
  EXPECT_EQ(ParseTimeOfDay("23:59:59.99"), kLastHundredth);
  EXPECT_EQ(ParseTimeOfDay("00:00:00.00"), 0);
  // A sign or a space in a digit's place, 24 hours, 60 minutes, one digit of hundredths and a
  // colon before them must each fail, rather than be read as a nearby time.
  for (const char* bad : {"-3:59:59.99", "00:-1:00.00", "00:00:-1.00", "00:00:00.-1", "1 :00:00.00", "24:00:00.00",
                          "00:60:00.00", "00:00:00.0", "00:00:00:00"}) {
    EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
  }
}

TEST(TimeOfDay, IsWrittenAsItIsReadToTheHundredth) {
  EXPECT_EQ(TimeOfDayText(0), "00:00:00.00");
  EXPECT_EQ(TimeOfDayText(kLastHundredth), "23:59:59.99");
  // Text drops what is below a hundredth. Rounding 23:59:59.999999 up would give 24:00:00.00,
  // which the reader refuses.
  EXPECT_EQ(TimeOfDayText(kLastHundredth + 9'999), "23:59:59.99");
  for (const Micros t : {Micros{0}, Micros{47'120'000}, kLastHundredth}) {
    EXPECT_EQ(ParseTimeOfDay(TimeOfDayText(t)), t) << t;
  }
}

TEST(Seconds, HaveSixDecimals) {
  EXPECT_EQ(SecondsText(0), "0.000000");
  EXPECT_EQ(SecondsText(12'000'001), "12.000001");
}

TEST(Seconds, ReadBackToTheMicrosecond) {
  // The largest value has nine digits before the point and six after, so losing a digit on the way
  // would show.
  for (const Micros t : {Micros{0}, Micros{12'000'001}, Micros{999'999'999'999'999}}) {
    EXPECT_EQ(ParseSecondsText(SecondsText(t)), t) << t;
  }
  for (const char* bad : {"", "12", "12.5", ".000001", "1.0000001", "-1.000000", "1e3.000000", "1.00000x"}) {
    EXPECT_FALSE(ParseSecondsText(bad)) << bad;
  }
}

TEST(Speed, TakesTheRangeOfThePc) {
  EXPECT_EQ(SpeedRangeText(), "0.01 to 1000");
  EXPECT_EQ(ParseSpeed("0.01"), kMinSpeed);
  EXPECT_EQ(ParseSpeed("1000"), kMaxSpeed);
  EXPECT_EQ(ParseSpeed("2.5"), 2.5);
  for (const char* bad : {"0.009", "1000.5", "0", "-1", "fast", "", "1e400"}) EXPECT_FALSE(ParseSpeed(bad)) << bad;
}

TEST(Speed, IsWrittenSoThatItReadsBackTheSame) {
  EXPECT_EQ(SpeedText(1.25), "1.25");
  EXPECT_EQ(SpeedText(1), "1");
  for (const double speed : {0.1 + 0.2, 1.0 / 3, kMinSpeed, kMaxSpeed, 0.75}) {
    EXPECT_EQ(ParseSpeed(SpeedText(speed)), speed) << SpeedText(speed);
  }
  // These lie outside the speed range, so ParseSpeed would refuse them; ReadDecimal checks the
  // digits alone.
  for (const double far : {1e-30, 1e30}) EXPECT_EQ(ReadDecimal(SpeedText(far)), far) << SpeedText(far);
}

}  // namespace
}  // namespace zef
