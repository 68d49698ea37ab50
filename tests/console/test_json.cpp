// Numbers in the trace are written without std::to_chars (the web build's C++ library lacks the
// floating-point one), yet must read exactly as it writes them, so that both builds trace the same.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/json.h"

namespace zef {
namespace {

std::string ToChars(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Written(float value) {
  std::string out;
  AppendJsonNumber(out, value);
  return out;
}

TEST(JsonNumber, TheGamesOwnNumbersReadAsToCharsWritesThem) {
  for (float value : {0.0f, -0.0f, 1.0f, -1.0f, 0.2f, 50.0f, 0.1f, 12.345f, 1e-4f, 1e-5f, 123456.0f, 100000.0f,
                      1e6f, 1234567.0f, 3.4028235e38f, 1.17549435e-38f, 1.4e-45f, 0.000123f, 2000.0f,
                      43200.01f, 65536.0f / 1193182.0f, 16777216.0f, 0.5f, 1e10f, 1.5e10f}) {
    EXPECT_EQ(Written(value), ToChars(value)) << ToChars(value);
  }
}

TEST(JsonNumber, ASweepOverTheBitPatternsReadsAsToCharsWritesIt) {
  // A prime stride visits every exponent and a spread of mantissas of both signs.
  int differences = 0;
  for (std::uint64_t bits = 0; bits < 0x1'0000'0000ULL; bits += 104'729) {
    const auto pattern = static_cast<std::uint32_t>(bits);
    float value = 0.0f;
    std::memcpy(&value, &pattern, sizeof value);
    if (value != value) continue;
    if (Written(value) != ToChars(value) && ++differences <= 5) ADD_FAILURE() << ToChars(value) << " written as " << Written(value);
  }
  EXPECT_EQ(differences, 0);
}

TEST(JsonNumber, InfinitiesAndNaNAreNull) {
  EXPECT_EQ(Written(1.0f / 0.0f), "null");
  EXPECT_EQ(Written(-1.0f / 0.0f), "null");
  EXPECT_EQ(Written(std::nanf("")), "null");
}

}  // namespace
}  // namespace zef
