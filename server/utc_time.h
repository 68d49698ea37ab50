#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zef {

// Times as the server keeps them: microseconds since 1970-01-01 00:00:00 UTC (the Unix epoch, leap
// seconds aside); days as "YYYY-MM-DD" in UTC, the same for every player wherever they fly.
using UnixMicros = std::int64_t;

UnixMicros NowUnixMicros();

// The day (UTC) of `at`: "2026-03-04".
std::string DayOf(UnixMicros at);

// `at` in ISO 8601, to the millisecond: "2026-03-04T05:06:07.089Z".
std::string InstantText(UnixMicros at);

// Whether `day` is a real date written "YYYY-MM-DD", from 1970 to 9999.
bool IsDay(std::string_view day);

}  // namespace zef
