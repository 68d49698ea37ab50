#include "console/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zef {

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

namespace {

// The shortest decimal digits that read back as `value` (positive and finite), with the power of ten of
// the first digit: the correctly rounded digits of each length in turn, until one round-trips.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal ShortestDigits(float value) {
  char text[32];
  for (int precision = 0;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value || precision == 8) break;
  }
  Decimal decimal;
  const char* c = text;
  for (; *c != 'e'; ++c) {
    if (*c != '.') decimal.digits += *c;
  }
  decimal.exponent = std::atoi(c + 1);
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal;
}

// `value` as C++'s shortest round-trip form writes it: fixed notation unless scientific is shorter.
std::string Shortest(float value, const Decimal& d) {
  const int count = static_cast<int>(d.digits.size());
  std::string scientific = d.digits.substr(0, 1);
  if (count > 1) scientific.append(".").append(d.digits, 1);
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  scientific += power;

  std::string fixed;
  if (d.exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  } else if (d.exponent + 1 >= count) {
    // A whole number is written with its exact digits, not the shortest ones padded with zeros.
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
    fixed = whole;
  } else {
    fixed = d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
            d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
  }
  return scientific.size() < fixed.size() ? scientific : fixed;
}

}  // namespace

void AppendJsonNumber(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (std::signbit(value)) out += '-';
  if (value == 0.0f) {
    out += '0';
    return;
  }
  const float magnitude = std::fabs(value);
  // Most numbers are whole pixel positions and sizes: below 100000 their plain digits are never longer
  // than the scientific form, so they need no search for the shortest digits.
  if (magnitude < 1e5f && magnitude == std::trunc(magnitude)) {
    char digits[8];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<int>(magnitude)).ptr);
    return;
  }
  out += Shortest(magnitude, ShortestDigits(magnitude));
}

}  // namespace zef
