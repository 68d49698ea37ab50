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

}  // namespace
}  // namespace zef
