#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"

namespace zef {
namespace {

TEST(Cp437, BytesReadAsUnicodeTextWithThePcsSymbols) {
  const struct {
    std::string bytes;
    const char* utf8;
  } kCases[] = {
      {"", ""},
      {"Red Five", "Red Five"},
      {std::string("\x00", 1), " "},                     // a blank cell
      {"\x01 Score \x02", "\u263a Score \u263b"},        // the faces
      {"A \x7F", "A \u2302"},                            // the house
      {"\xB3\xC4\xDA\xBF", "\u2502\u2500\u250c\u2510"},  // box drawing
      {"Gro\xE1 \xF8", "Gro\u00df \u00b0"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Cp437ToUtf8(c.bytes), c.utf8) << c.utf8;
}

TEST(Cp437, UnicodeTextReadsAsItsCharactersAndAsTheBytesThatShowThem) {
  EXPECT_EQ(Utf8ToUnicode("a\u00e9\u20ac\U0001F600"), U"a\u00e9\u20ac\U0001F600");
  // A stray continuation byte, a lead byte whose sequence is cut short, one that nothing continues.
  EXPECT_EQ(Utf8ToUnicode("\x80x\xC3"), U"x");
  EXPECT_EQ(Utf8ToUnicode("\xE2(y"), U"(y");
  // The euro sign has no place in code page 437.
  EXPECT_EQ(Utf8ToCp437("Gro\u00df \u20ac\u00b0"), "Gro\xE1 \xF8");
}

}  // namespace
}  // namespace zef
