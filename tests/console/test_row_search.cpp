#include "console/row_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zef {
namespace {

constexpr std::uint8_t kRun = 27;
constexpr std::uint8_t kMark = 14;

// Every length up to past two words, with the odd pixel at every place, before and after the
// whole words, so that each place in a word and each tail is searched.
TEST(RowSearch, FindsTheOddPixelAtEveryPlace) {
  for (std::size_t length = 0; length <= 19; ++length) {
    const std::vector<std::uint8_t> plain(length, kRun);
    EXPECT_EQ(Find(plain, kMark), length) << length;
    EXPECT_EQ(FindOther(plain, kRun), length) << length;
    EXPECT_EQ(FindLast(plain, kMark), length) << length;
    for (std::size_t at = 0; at < length; ++at) {
      SCOPED_TRACE(::testing::Message() << "length " << length << ", at " << at);
      std::vector<std::uint8_t> row = plain;
      row[at] = kMark;
      EXPECT_EQ(Find(row, kMark), at);
      EXPECT_EQ(FindOther(row, kRun), at);
      EXPECT_EQ(FindLast(row, kMark), at);
    }
  }
}

TEST(RowSearch, FirstAndLastOfSeveral) {
  std::vector<std::uint8_t> row(21, 0);
  for (const std::size_t at : {3, 4, 11, 12, 17}) row[at] = kMark;
  EXPECT_EQ(Find(row, kMark), 3U);
  EXPECT_EQ(FindOther(row, 0), 3U);
  EXPECT_EQ(FindLast(row, kMark), 17U);
  EXPECT_EQ(FindLast(std::span(row).first(17), kMark), 12U);
  EXPECT_EQ(FindOther(std::span(row).subspan(3, 2), kMark), 2U);
}

// Pixels one bit away from the colour sought: the usual zero-byte test, whose borrow runs on into
// the byte after a match, would take the first of them after the match for another match.
TEST(RowSearch, PixelsOneBitAwayAreNotTaken) {
  for (const std::uint8_t colour : {0, 1, 2, 127, 128, 254, 255}) {
    SCOPED_TRACE(static_cast<int>(colour));
    const auto near = static_cast<std::uint8_t>(colour ^ 1);
    std::vector<std::uint8_t> row(16, near);
    row[2] = colour;
    EXPECT_EQ(Find(row, colour), 2U);
    EXPECT_EQ(FindLast(row, colour), 2U);
    row.assign(16, colour);
    row[13] = near;
    EXPECT_EQ(FindOther(row, colour), 13U);
  }
}

}  // namespace
}  // namespace zef
