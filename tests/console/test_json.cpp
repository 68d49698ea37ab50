// Numbers in the trace are written without std::to_chars (the web build's C++ library lacks the
// floating-point one), and read as it writes them but at three powers of two, so that both builds trace the
// same. bench/check_all_floats compares every float with the digit search the trace used before.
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

float FromBits(std::uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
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
    const float value = FromBits(static_cast<std::uint32_t>(bits));
    if (value != value) continue;
    if (Written(value) != ToChars(value) && ++differences <= 5) ADD_FAILURE() << ToChars(value) << " written as " << Written(value);
  }
  EXPECT_EQ(differences, 0);
}

TEST(JsonNumber, TrickyNumbersAreWrittenAsExpected) {
  const struct {
    float value;
    const char* text;
  } kCases[] = {
      {FromBits(0x0000'0001), "1e-45"},          // the smallest subnormal
      {1e-45f, "1e-45"},                         // the same float
      {FromBits(0x007F'FFFF), "1.1754942e-38"},  // the largest subnormal
      {FromBits(0x0080'0000), "1.1754944e-38"},  // the smallest normal number
      {FromBits(0x7F7F'FFFF), "3.4028235e+38"},  // the largest float
      {3.4028235e38f, "3.4028235e+38"},          // the same float
      {-3.4028235e38f, "-3.4028235e+38"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.33333334"},
      {0.2f, "0.2"},
      {-0.1f, "-0.1"},
      {-2.5f, "-2.5"},
      {-1.5e-10f, "-1.5e-10"},
      {100.0f, "100"},
      {1e5f, "1e+05"},  // scientific when shorter
      {99999.5f, "99999.5"},
      {123456.0f, "123456"},
      {9999999.0f, "9999999"},
      {1e7f, "1e+07"},
      {12345678.0f, "12345678"},  // a whole number in fixed notation while not longer
      {16777216.0f, "16777216"},
      {8589973504.0f, "8589973504"},  // its exact digits, not the shortest ones padded with zeros
      {1e14f, "1e+14"},
      {1e15f, "1e+15"},
      {0.001f, "0.001"},  // fixed notation when as long as scientific
      {1e-4f, "1e-04"},
      {9.999999e-5f, "9.999999e-05"},
      {0.00123f, "0.00123"},
      {123.456f, "123.456"},
      {FromBits(0x3F80'0001), "1.0000001"},   // the float after 1
      {FromBits(0x447A'0001), "1000.00006"},  // nine digits
      {FromBits(0x447B'86A2), "1006.10364"},
      {1048576.25f, "1048576.2"},                 // halfway between two of its shortest: the even one
      {FromBits(0x3980'0000), "0.00024414062"},   // 2^-12, halfway too
      {FromBits(0x6B00'0000), "1.54742505e+26"},  // 2^87: to_chars writes 1.5474251e+26, which is farther away
      {FromBits(0x0F80'0000), "1.26217745e-29"},  // 2^-96: to_chars 1.2621775e-29
      {FromBits(0x6C80'0000), "1.23794004e+27"},  // 2^90: to_chars 1.2379401e+27
      {FromBits(0x6380'0000), "4.7223665e+21"},   // 2^72
  };
  for (const auto& c : kCases) EXPECT_EQ(Written(c.value), c.text) << c.text;
}

TEST(JsonNumber, InfinitiesAndNaNAreNull) {
  EXPECT_EQ(Written(1.0f / 0.0f), "null");
  EXPECT_EQ(Written(-1.0f / 0.0f), "null");
  EXPECT_EQ(Written(std::nanf("")), "null");
}

TEST(JsonString, QuotesBackslashesAndControlCharactersAreEscaped) {
  const struct {
    const char* utf8;
    const char* json;
  } kCases[] = {
      {"", R"("")"},
      {"Red Five", R"("Red Five")"},
      {"\"Quoted, Sir\"", R"("\"Quoted, Sir\"")"},
      {"a\\b", R"("a\\b")"},
      {"one\ntwo\r\tthree", R"("one\ntwo\r\tthree")"},
      {"\x01\x1f end", R"("\u0001\u001f end")"},
      {"L\u00e9a \u263a", "\"L\u00e9a \u263a\""},  // UTF-8 as it is
  };
  for (const auto& c : kCases) {
    std::string out = "[";
    AppendJsonString(out, c.utf8);
    EXPECT_EQ(out, std::string("[") + c.json) << c.json;
  }
}

}  // namespace
}  // namespace zef
