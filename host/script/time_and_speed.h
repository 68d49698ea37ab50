#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/machine_time.h"

namespace zef {

// The emulated PC's speed, the factor that scales its cost table: from a hundredth of a period PC to a
// thousand of them. Scripts and the command line take the same range.
inline constexpr double kMinSpeed = 0.01;
inline constexpr double kMaxSpeed = 1000;

// "HH:MM:SS.hh" as microseconds since midnight.
std::optional<Micros> ParseTimeOfDay(std::string_view text);
// "12:34:56.78", the form `start` takes, to the hundredth.
std::string TimeOfDayText(Micros timeOfDay);

// A speed written in decimal, from kMinSpeed to kMaxSpeed.
std::optional<double> ParseSpeed(std::string_view text);
// The shortest text that reads back as the same speed, so that a replay's cost table is the same.
std::string SpeedText(double speed);
// The speeds that the emulated PC takes, "0.01 to 1000", for messages.
std::string SpeedRangeText();

// Seconds with six decimals, the form `at` takes.
std::string SecondsText(Micros t);
// Reads SecondsText's form back to the microsecond, without a detour through binary fractions.
std::optional<Micros> ParseSecondsText(std::string_view text);

}  // namespace zef
