#include "console/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "console/shortest_float.h"

namespace zef {

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  while (!utf8.empty()) {
    // What needs no escape goes over a run at a time.
    const auto plain = static_cast<std::size_t>(
        std::find_if(utf8.begin(), utf8.end(),
                     [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }) -
        utf8.begin());
    out.append(utf8.substr(0, plain));
    utf8.remove_prefix(plain);
    if (utf8.empty()) break;
    const char c = utf8.front();
    utf8.remove_prefix(1);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += "0123456789abcdef"[c >> 4];
        out += "0123456789abcdef"[c & 0xF];
    }
  }
  out += '"';
}

namespace {

// The decimal digits of a whole number.
struct Digits {
  char text[20];
  std::size_t size = 0;

  explicit Digits(std::uint64_t value)
      : size(static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text)) {}
};

// `value` (positive and finite) as C++'s shortest round-trip form writes it: fixed notation unless
// scientific is shorter.
void AppendShortest(std::string& out, float value) {
  const Decimal decimal = ShortestDecimal(value);
  const Digits digits(decimal.significand);
  const auto count = static_cast<int>(digits.size);
  const int power = decimal.exponent + count - 1;  // of the first digit: two digits in the exponent at most
  const int scientificSize = count + (count > 1 ? 1 : 0) + 4;

  if (power < 0 && 1 - power + count <= scientificSize) {
    out.append("0.").append(static_cast<std::size_t>(-power - 1), '0').append(digits.text, digits.size);
    return;
  }
  if (power >= 0 && power + 1 < count) {  // never longer than the scientific form
    const auto point = static_cast<std::size_t>(power + 1);
    out.append(digits.text, point).append(".").append(digits.text + point, digits.size - point);
    return;
  }
  // A whole number is written with its exact digits, not the shortest ones padded with zeros; from 10^15
  // on they outnumber the longest scientific form.
  if (power >= 0 && power < 15) {
    const Digits exact(static_cast<std::uint64_t>(value));
    if (static_cast<int>(exact.size) <= scientificSize) {
      out.append(exact.text, exact.size);
      return;
    }
  }
  out += digits.text[0];
  if (count > 1) out.append(".").append(digits.text + 1, digits.size - 1);
  const int magnitude = power < 0 ? -power : power;
  out += power < 0 ? "e-" : "e+";
  out += static_cast<char>('0' + magnitude / 10);
  out += static_cast<char>('0' + magnitude % 10);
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
  // than the scientific form, so they need no shortest digits.
  if (magnitude < 1e5f && magnitude == std::trunc(magnitude)) {
    const Digits digits(static_cast<std::uint64_t>(magnitude));
    out.append(digits.text, digits.size);
    return;
  }
  AppendShortest(out, magnitude);
}

}  // namespace zef
