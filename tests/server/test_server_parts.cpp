// The server's small parts: days and times in UTC, the flight of the day's start time, the rate per
// address, and the command line.
#include <gtest/gtest.h>

#include "host/script/time_and_speed.h"
#include "server/challenge.h"
#include "server/options.h"
#include "server/rate_limit.h"
#include "server/utc_time.h"

namespace zef {
namespace {

// These tests call the server's helpers directly, with no server running. Times are handed in as
// plain numbers of microseconds, so the rate limit is tested without waiting and the results do
// not depend on the clock. Expected values are written out in full, which pins the text formats,
// the derived start times and the wording of the option errors.
TEST(ServerParts, DaysAndTimesInUtc) {
  const UnixMicros at = 1'772'600'767'089'000;  // 2026-03-04 05:06:07.089 UTC
  EXPECT_EQ(DayOf(at), "2026-03-04");
  EXPECT_EQ(InstantText(at), "2026-03-04T05:06:07.089Z");
  EXPECT_EQ(DayOf(0), "1970-01-01");
  // The last microsecond of the first day shows that digits below the millisecond are cut:
  // rounding 59.999999 up would give the next day.
  EXPECT_EQ(InstantText(86'400LL * 1'000'000 - 1), "1970-01-01T23:59:59.999Z");
  for (const char* day : {"2026-03-04", "2024-02-29", "1970-01-01", "9999-12-31"}) EXPECT_TRUE(IsDay(day)) << day;
  // Nearly every entry breaks one rule: no leap day in 2026, months 13 and 00, missing zeros, a
  // short year, a trailing space, a day before 1970, wrong separators, a sign among the digits,
  // and nothing at all.
  for (const char* day : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-3-4", "26-03-04", "2026-03-04 ", "1969-12-31",
                          "2026/03/04", "+026-03-04", ""}) {
    EXPECT_FALSE(IsDay(day)) << day;
  }
}

// The modulus is one day in hundredths, so the result stays below 24:00. For the first day it is
// 4,663,184: 12 hours are 4,320,000, 57 minutes 342,000 and 11.84 seconds 1,184.
TEST(ServerParts, TheFlightOfTheDayStartsAtATimeTheDayAloneGives) {
  // SHA-256 of the day's ten characters, its first four bytes big-endian, modulo 8 640 000 hundredths.
  EXPECT_EQ(TimeOfDayText(ChallengeStart("2026-03-04")), "12:57:11.84");
  EXPECT_EQ(TimeOfDayText(ChallengeStart("2024-02-29")), "06:29:59.45");
  EXPECT_EQ(TimeOfDayText(ChallengeStart("1970-01-01")), "17:25:52.22");
}

TEST(ServerParts, TheRateIsABurstThenOneSendAtItsPace) {
  RateLimit rate(30);  // one every two seconds
  int retryAfter = 0;
  // All thirty come at time 0, so they use up the full bucket with nothing refilled in between.
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(rate.Take("192.0.2.1", 0, retryAfter)) << i;
  EXPECT_FALSE(rate.Take("192.0.2.1", 0, retryAfter));
  EXPECT_EQ(retryAfter, 2);
  EXPECT_TRUE(rate.Take("192.0.2.2", 0, retryAfter)) << "another address has a bucket of its own";
  // After 1.9 seconds the next send is not yet earned; at 2.0 it is. The refusals in between cost
  // nothing, or the send at 2.0 would fail too.
  EXPECT_FALSE(rate.Take("192.0.2.1", 1'900'000, retryAfter));
  EXPECT_TRUE(rate.Take("192.0.2.1", 2'000'000, retryAfter));
  // The two addresses differ only in their last 64 bits, so the second finds the bucket already
  // emptied by the first.
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(rate.Take("2001:db8:1:2:aaaa::1", 0, retryAfter));
  EXPECT_FALSE(rate.Take("2001:db8:1:2:bbbb::2", 0, retryAfter)) << "one /64, one bucket";
  // An IPv4 address written in its IPv6-mapped form gets the plain IPv4 key, so one client does
  // not gain a second bucket.
  EXPECT_EQ(RateKey("::ffff:192.0.2.7"), "192.0.2.7");
  EXPECT_EQ(RateKey("2001:db8:1:2:aaaa::1"), "2001:db8:1:2::/64");
}

TEST(ServerParts, TheCommandLineSaysWhatMakesNoSense) {
  const Result<ServerOptions> defaults = ParseServerOptions({});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->host, "127.0.0.1");
  EXPECT_EQ(defaults->port, 8080);
  EXPECT_EQ(defaults->rate, 30);
  // The brackets separate the colons of the address from the one before the port, and the host is
  // kept without them.
  const Result<ServerOptions> v6 =
      ParseServerOptions({"--listen", "[::1]:9000", "--rate", "5", "--read-timeout", "0.5"});
  ASSERT_TRUE(v6) << v6.Error();
  EXPECT_EQ(v6->host, "::1");
  EXPECT_EQ(v6->port, 9000);
  // Exact comparison works here because 0.5 has an exact binary form.
  EXPECT_EQ(v6->readTimeout, 0.5);
  // Values just past a limit stand beside malformed ones: port 70000 is over 65535, and a rate of
  // 0 is under the least allowed.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--listen", "8080"}, "--listen takes ADDRESS:PORT"},
      {{"--listen", "127.0.0.1:70000"}, "--listen takes ADDRESS:PORT"},
      {{"--rate", "0"}, "--rate takes a whole number from 1"},
      {{"--checkers", "x"}, "--checkers takes a whole number"},
      {{"--read-timeout", "-1"}, "--read-timeout takes seconds from 0.1 to 3600"},
      {{"--database", "mysql://x"}, "--database takes a PostgreSQL URI"},
      {{"--page"}, "--page needs a value"},
      {{"--colour", "red"}, "unknown option --colour"},
  };
  for (const auto& c : cases) {
    const Result<ServerOptions> read = ParseServerOptions(c.args);
    ASSERT_FALSE(read) << c.message;
    EXPECT_NE(read.Error().find(c.message), std::string::npos) << read.Error();
  }
}

}  // namespace
}  // namespace zef
