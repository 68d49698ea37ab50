#include "host/script/time_and_speed.h"

#include <charconv>
#include <cstdio>

#include "console/decimal_text.h"

namespace zef {

std::optional<Micros> ParseTimeOfDay(std::string_view text) {
  int h = 0, m = 0, s = 0, hundredths = 0;
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
  auto two = [&](std::size_t at, int& out) {
    // Two digits each: from_chars alone would also take a minus sign.
    for (std::size_t i = at; i < at + 2; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
    }
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + 2, out);
    return ec == std::errc() && end == text.data() + at + 2;
  };
  if (!two(0, h) || !two(3, m) || !two(6, s) || !two(9, hundredths) || h > 23 || m > 59 || s > 59) {
    return std::nullopt;
  }
  return ((static_cast<Micros>(h) * 60 + m) * 60 + s) * 1'000'000 + static_cast<Micros>(hundredths) * 10'000;
}

std::string TimeOfDayText(Micros timeOfDay) {
  const long long hundredths = timeOfDay / 10'000;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hundredths / 360'000 % 24, hundredths / 6'000 % 60,
                hundredths / 100 % 60, hundredths % 100);
  return text;
}

std::optional<double> ParseSpeed(std::string_view text) {
  const std::optional<double> value = ReadDecimal(text);
  if (!value || *value < kMinSpeed || *value > kMaxSpeed) return std::nullopt;
  return value;
}

std::string SpeedText(double speed) {
  // The fewest decimals that read back as the same number (the web build's C++ library has no
  // floating-point to_chars); a factor far outside the PC's range takes the exponent form instead.
  char text[32];
  for (int decimals = 0; decimals <= 20; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, speed);
    if (ReadDecimal(text) == speed) return text;
  }
  std::snprintf(text, sizeof text, "%.17g", speed);
  return text;
}

std::string SpeedRangeText() {
  char text[48];
  std::snprintf(text, sizeof text, "%g to %g", kMinSpeed, kMaxSpeed);
  return text;
}

std::string SecondsText(Micros t) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(t / 1'000'000),
                static_cast<long long>(t % 1'000'000));
  return text;
}

std::optional<Micros> ParseSecondsText(std::string_view text) {
  const std::size_t point = text.find('.');
  // Up to twelve digits of seconds: far past any script's times, and well inside a Micros.
  if (point == 0 || point > 12 || point == std::string_view::npos || text.size() != point + 7) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != point && (text[i] < '0' || text[i] > '9')) return std::nullopt;
  }
  Micros seconds = 0, micros = 0;
  std::from_chars(text.data(), text.data() + point, seconds);
  std::from_chars(text.data() + point + 1, text.data() + text.size(), micros);
  return seconds * 1'000'000 + micros;
}

}  // namespace zef
