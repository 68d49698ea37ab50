/*
 * Turns microsecond counts into UTC dates and times with the C++ calendar types, and checks dates
 * that come as text. DayOf and InstantText both split off the day with FloorDiv, so they agree on
 * where a day begins.
 */
#include "server/utc_time.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace zef {

namespace {

using namespace std::chrono;

constexpr UnixMicros kMicrosPerDay = 86'400LL * 1'000'000;

// Plain division rounds toward zero and would put the last microsecond of 1969 in day 0; here -1
// gives day -1. `b` must be positive.
UnixMicros FloorDiv(UnixMicros a, UnixMicros b) { return a / b - (a % b < 0 ? 1 : 0); }

std::string DayText(const year_month_day& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

UnixMicros NowUnixMicros() { return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count(); }

std::string DayOf(UnixMicros at) { return DayText(year_month_day{sys_days{days{FloorDiv(at, kMicrosPerDay)}}}); }

std::string InstantText(UnixMicros at) {
  const UnixMicros day = FloorDiv(at, kMicrosPerDay);
  // From 0 to one microsecond short of a day, also before 1970, so no field below is negative.
  // Milliseconds are cut off, not rounded: 89,999 microseconds print as .089.
  const UnixMicros inDay = at - day * kMicrosPerDay;
  char time[40];
  std::snprintf(time, sizeof time, "T%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(inDay / 3'600'000'000),
                static_cast<long long>(inDay / 60'000'000 % 60), static_cast<long long>(inDay / 1'000'000 % 60),
                static_cast<long long>(inDay / 1000 % 1000));
  return DayText(year_month_day{sys_days{days{day}}}) + time;
}

bool IsDay(std::string_view day) {
  constexpr std::string_view kForm = "dddd-dd-dd";
  if (day.size() != kForm.size()) return false;
  for (std::size_t i = 0; i < day.size(); ++i) {
    if (kForm[i] == 'd' ? (day[i] < '0' || day[i] > '9') : day[i] != kForm[i]) return false;
  }
  const auto number = [&](std::size_t at, std::size_t size) {
    int value = 0;
    std::from_chars(day.data() + at, day.data() + at + size, value);
    return value;
  };
  const int y = number(0, 4);
  const year_month_day date{year{y}, month{static_cast<unsigned>(number(5, 2))},
                            std::chrono::day{static_cast<unsigned>(number(8, 2))}};
  // ok() knows the lengths of months and the leap years: "2026-02-29" has the right form and fails
  // here.
  return date.ok() && y >= 1970;
}

}  // namespace zef
