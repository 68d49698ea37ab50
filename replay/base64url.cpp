#include "replay/base64url.h"

#include <array>
#include <cstdint>

namespace zef {

namespace {

constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Each character's six bits, or -1 for a character that is none of the digits.
constexpr std::array<std::int8_t, 256> kValues = [] {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (std::size_t i = 0; i < kDigits.size(); ++i)
    values[static_cast<std::uint8_t>(kDigits[i])] = static_cast<std::int8_t>(i);
  return values;
}();

}  // namespace

std::string Base64UrlText(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : bytes) {
    bits = (bits << 8) | static_cast<std::uint8_t>(c);
    count += 8;
    while (count >= 6) {
      count -= 6;
      text += kDigits[(bits >> count) & 0x3F];
    }
  }
  if (count > 0) text += kDigits[(bits << (6 - count)) & 0x3F];
  return text;
}

Result<std::string> Base64UrlBytes(std::string_view text) {
  // Four characters make three bytes; two make one and three make two, but one alone makes none.
  if (text.size() % 4 == 1) return Failure{"is of a length that no base64 makes"};
  std::string bytes;
  bytes.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::int8_t value = kValues[static_cast<std::uint8_t>(c)];
    if (value < 0) {
      // Appended, not joined with +: GCC 12 at -O3 sees an overlap in that insert (-Wrestrict).
      std::string what("holds ");
      if (c > ' ' && c < 0x7F) {
        what.append(1, '\'').append(1, c).append(1, '\'');
      } else {
        what.append("byte ").append(std::to_string(static_cast<std::uint8_t>(c)));
      }
      return Failure{what.append(", which is no base64url character")};
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

}  // namespace zef
