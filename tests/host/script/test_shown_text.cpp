// Text from outside on a terminal: plain UTF-8 shows as it is; a control character (C0, DEL, C1 as
// UTF-8 or as a raw byte) and a byte of no well-formed UTF-8 show as \xNN.
#include <gtest/gtest.h>

#include "host/script/shown_text.h"

namespace zef {
namespace {

TEST(ShownText, ShowsPlainTextAsItIsAndEveryControlAsItsByte) {
  const struct {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"letters", "Maverick", "Maverick"},
      {"UTF-8 of two, three and four bytes", "Zo\xC3\xAB \xE2\x98\xBA \xF0\x9F\x9A\x80",
       "Zo\xC3\xAB \xE2\x98\xBA \xF0\x9F\x9A\x80"},
      {"ESC of C0", "\x1B[2J", "\\x1B[2J"},
      {"a tab and a line's end", "a\tb\n", "a\\x09b\\x0A"},
      {"DEL", "\x7F", "\\x7F"},
      {"CSI of C1, as UTF-8", "\xC2\x9BJ", "\\xC2\\x9BJ"},
      {"NEL of C1, as UTF-8", "\xC2\x85", "\\xC2\\x85"},
      {"CSI of C1, a raw byte", "\x9BJ", "\\x9BJ"},
      {"CSI, overlong", "\xC0\x9B", "\\xC0\\x9B"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"cut short", "\xE2\x98", "\\xE2\\x98"},
      {"U+00A0, past C1", "\xC2\xA0", "\xC2\xA0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownText(c.text), c.shown) << c.what;
    EXPECT_EQ(IsPlainText(c.text), c.shown == c.text) << c.what;
  }
}

}  // namespace
}  // namespace zef
