#include "console/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zef {

namespace {

// Drops trailing zeros of a fraction, and the point when nothing follows it.
void TrimFraction(std::string& digits) {
  if (digits.find('.') == std::string::npos) return;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
}

}  // namespace

std::string FormatSingle(float value) {
  std::string text = std::signbit(value) && value != 0.0f ? "-" : " ";
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0.0) return text + "0";
  if (std::isinf(magnitude) || std::isnan(magnitude)) return text + "1.701412E+38";

  // Seven significant digits, as d.dddddd and a decimal exponent.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", magnitude);
  const std::string_view formatted(buffer);
  const auto e = formatted.find('e');
  std::string mantissa(formatted.substr(0, e));
  const int exponent = std::atoi(buffer + e + 1);
  std::string digits = mantissa.substr(0, 1) + mantissa.substr(2);  // the seven digits
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int significant = static_cast<int>(digits.size());

  if (exponent >= 0 && exponent < 7 && significant <= exponent + 1) {
    // A whole number: plain digits.
    return text + digits + std::string(static_cast<std::size_t>(exponent + 1 - significant), '0');
  }
  if (exponent >= 0 && exponent < 7) {
    return text + digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  if (exponent < 0 && significant - exponent - 1 <= 7) {
    // A fraction that fits in seven places after the point, without a leading zero.
    return text + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  mantissa = digits.substr(0, 1) + "." + digits.substr(1);
  TrimFraction(mantissa);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + mantissa + exponentText;
}

}  // namespace zef
