/*
 * Turns one typed line into a single text or number item, or a verdict that refuses it. The number
 * path picks a radix or decimal parser by prefix; both move a shared position past the characters
 * they consume, so that the caller can then read a type mark and check that nothing but blanks
 * remains. A text item is cut straight from the line, quoted or bare.
 */
#include "console/input_item.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "console/rounding.h"

namespace zef {

namespace {

using Verdict = InputItemResult::Verdict;

bool OnlyBlanksFrom(std::string_view line, std::size_t at) {
  for (; at < line.size(); ++at) {
    if (line[at] != ' ') return false;
  }
  return true;
}

InputItemResult Rejected() { return {Verdict::Rejected, {}, 0.f}; }
InputItemResult Overflow() { return {Verdict::Overflow, {}, 0.f}; }

// &H and &O constants are 16-bit integers: values from 8000 hex up read as negative numbers.
InputItemResult ParseRadix(std::string_view line, std::size_t& at, int radix) {
  std::uint32_t value = 0;
  const std::size_t first = at;
  bool tooLarge = false;
  for (; at < line.size(); ++at) {
    const auto c = static_cast<unsigned char>(line[at]);
    int digit = -1;
    if (std::isdigit(c)) digit = c - '0';
    if (radix == 16 && std::isxdigit(c) && !std::isdigit(c)) digit = std::toupper(c) - 'A' + 10;
    if (digit < 0 || digit >= radix) break;
    value = value * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(digit);
    if (value > 0xFFFF) tooLarge = true;
    if (tooLarge) value = 0x10000;  // keep it from wrapping while the digits run on
  }
  // A prefix with no valid digit after it is refused: in &O9 the 9 is not octal, so the loop stops
  // without moving.
  if (at == first) return Rejected();
  if (tooLarge) return Overflow();
  // The upper half wraps to negative: &H8000 gives 32768 - 65536 = -32768 and &HFFFF gives -1,
  // while &H7FFF stays 32767.
  const int whole = value >= 0x8000 ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
  return {Verdict::Accepted, {}, static_cast<float>(whole)};
}

InputItemResult ParseDecimal(std::string_view line, std::size_t& at) {
  std::string text;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) text += line[at++];
  std::size_t digits = 0;
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
    text += line[at++];
    ++digits;
  }
  if (at < line.size() && line[at] == '.') {
    text += line[at++];
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
      text += line[at++];
      ++digits;
    }
  }
  // Digits on both sides of the point count, so 5. and .5 pass but a lone sign or point does not.
  if (digits == 0) return Rejected();
  if (at < line.size() && std::string_view("EeDd").find(line[at]) != std::string_view::npos) {
    ++at;
    std::string exponent;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) exponent += line[at++];
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) exponent += line[at++];
    // strtod does not know D as an exponent letter, so either letter becomes e. An exponent
    // without digits is dropped: 5E+ reads as 5.
    if (exponent.find_first_of("0123456789") != std::string::npos) text += "e" + exponent;
  }
  const double value = std::strtod(text.c_str(), nullptr);
  // Tested while still a double, because narrowing a value beyond the float range is undefined;
  // 1E39 ends here.
  if (std::isinf(value) || std::fabs(value) > FLT_MAX) return Overflow();
  return {Verdict::Accepted, {}, static_cast<float>(value)};
}

}  // namespace

InputItemResult ParseTextItem(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at < line.size() && line[at] == '"') {
    const std::size_t close = line.find('"', at + 1);
    // Without a closing quote the rest of the line is the item, commas and trailing blanks
    // included.
    if (close == std::string_view::npos) return {Verdict::Accepted, std::string(line.substr(at + 1)), 0.f};
    if (!OnlyBlanksFrom(line, close + 1)) return Rejected();
    return {Verdict::Accepted, std::string(line.substr(at + 1, close - at - 1)), 0.f};
  }
  if (line.find(',', at) != std::string_view::npos) return Rejected();
  std::string_view item = line.substr(at);
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  return {Verdict::Accepted, std::string(item), 0.f};
}

InputItemResult ParseNumberItem(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && line[at] == ' ') ++at;
  if (at == line.size()) return {Verdict::Accepted, {}, 0.f};

  InputItemResult result;
  if (line[at] == '&' && at + 1 < line.size() && std::toupper(static_cast<unsigned char>(line[at + 1])) == 'H') {
    at += 2;
    result = ParseRadix(line, at, 16);
  } else if (line[at] == '&' && at + 1 < line.size() &&
             std::toupper(static_cast<unsigned char>(line[at + 1])) == 'O') {
    at += 2;
    result = ParseRadix(line, at, 8);
  } else {
    result = ParseDecimal(line, at);
  }
  if (result.verdict != Verdict::Accepted) return result;

  if (at < line.size()) {
    switch (line[at]) {
      case '%':  // an integer: -32768 to 32767
      case '&': {  // a long integer
        const double limit = line[at] == '%' ? 32768.0 : 2147483648.0;
        const double whole = static_cast<double>(RoundHalfEven(result.number));
        // The range is checked after rounding: 32767.6% becomes 32768, which is above 32767, and
        // overflows.
        if (whole < -limit || whole > limit - 1) return Overflow();
        result.number = static_cast<float>(whole);
        ++at;
        break;
      }
      case '!':
      case '#':
        ++at;
        break;
      // Any other character stays unread; the check below lets a blank pass and rejects the rest.
      default:
        break;
    }
  }
  if (!OnlyBlanksFrom(line, at)) return Rejected();
  return result;
}

}  // namespace zef
