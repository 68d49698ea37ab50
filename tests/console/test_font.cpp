#include "console/font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zef::font {
namespace {

// A glyph as ASCII art, one string a row from the top: '#' for a lit pixel, '.' for a dark one.
template <typename Row, std::size_t kRows>
std::vector<std::string> Art(const std::array<Row, kRows>& glyph, int width) {
  std::vector<std::string> rows;
  for (const Row row : glyph) {
    std::string line;
    for (int x = 0; x < width; ++x) line += ((row >> (width - 1 - x)) & 1) != 0 ? '#' : '.';
    rows.push_back(line);
  }
  return rows;
}

TEST(Font, LetterAIn8x8MatchesTheRom) {
  const std::array<std::uint8_t, 8> expected = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
  EXPECT_EQ(k8x8[0x41], expected);
}

TEST(Font, LetterAIn8x16) {
  const std::vector<std::string> expected = {
      "........", "........", "...#....", "..###...", ".##.##..", "##...##.", "##...##.", "#######.",
      "##...##.", "##...##.", "##...##.", "##...##.", "........", "........", "........", "........"};
  EXPECT_EQ(Art(k8x16[0x41], 8), expected);
}

TEST(Font, LetterAIn9x16HasABlankNinthColumn) {
  const std::vector<std::string> expected = {
      ".........", ".........", "...#.....", "..###....", ".##.##...", "##...##..", "##...##..", "#######..",
      "##...##..", "##...##..", "##...##..", "##...##..", ".........", ".........", ".........", "........."};
  EXPECT_EQ(Art(k9x16[0x41], 9), expected);
}

TEST(Font, FullBlockFillsEveryCell) {
  for (const std::uint8_t row : k8x8[0xDB]) EXPECT_EQ(row, 0xFF);
  for (const std::uint8_t row : k8x16[0xDB]) EXPECT_EQ(row, 0xFF);
  for (const std::uint16_t row : k9x16[0xDB]) EXPECT_EQ(row, 0x1FF);
}

TEST(Font, SingleHorizontalLineReachesTheNinthColumn) {
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(k8x16[0xC4][static_cast<std::size_t>(r)], r == 7 ? 0xFF : 0x00) << "row " << r;
    EXPECT_EQ(k9x16[0xC4][static_cast<std::size_t>(r)], r == 7 ? 0x1FF : 0x000) << "row " << r;
  }
  const std::array<std::uint8_t, 8> expected8x8 = {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00};
  EXPECT_EQ(k8x8[0xC4], expected8x8);
}

TEST(Font, SingleVerticalLineRunsTheFullHeight) {
  for (const std::uint8_t row : k8x8[0xB3]) EXPECT_EQ(row, 0x18);
  for (const std::uint8_t row : k8x16[0xB3]) EXPECT_EQ(row, 0x18);
  // B3 lies outside C0-DF, so its ninth column stays blank.
  for (const std::uint16_t row : k9x16[0xB3]) EXPECT_EQ(row, 0x030);
}

TEST(Font, DoubleTopLeftCornerJoinsToTheRight) {
  const std::vector<std::string> expected = {
      ".........", ".........", ".........", ".........", ".........", "..#######", "..##.....", "..##.####",
      "..##.##..", "..##.##..", "..##.##..", "..##.##..", "..##.##..", "..##.##..", "..##.##..", "..##.##.."};
  EXPECT_EQ(Art(k9x16[0xC9], 9), expected);
}

TEST(Font, BlanksAreBlank) {
  for (const int byte : {0x00, 0x20, 0xFF}) {
    const auto b = static_cast<std::size_t>(byte);
    for (const std::uint8_t row : k8x8[b]) EXPECT_EQ(row, 0) << "byte " << byte;
    for (const std::uint8_t row : k8x16[b]) EXPECT_EQ(row, 0) << "byte " << byte;
    for (const std::uint16_t row : k9x16[b]) EXPECT_EQ(row, 0) << "byte " << byte;
  }
}

TEST(Font, NinthColumnRepeatsTheEighthOnlyForLineDrawing) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool lineDrawing = byte >= 0xC0 && byte <= 0xDF;
    for (const std::uint16_t row : k9x16[static_cast<std::size_t>(byte)]) {
      const int ninth = row & 1;
      const int eighth = (row >> 1) & 1;
      EXPECT_EQ(ninth, lineDrawing ? eighth : 0) << "byte " << byte;
    }
  }
}

TEST(Font, EveryCharacterButTheBlanksHasInk) {
  for (int byte = 0x01; byte < 0xFF; ++byte) {
    if (byte == 0x20) continue;
    const auto b = static_cast<std::size_t>(byte);
    int ink8x8 = 0, ink8x16 = 0, ink9x16 = 0;
    for (const std::uint8_t row : k8x8[b]) ink8x8 |= row;
    for (const std::uint8_t row : k8x16[b]) ink8x16 |= row;
    for (const std::uint16_t row : k9x16[b]) ink9x16 |= row;
    EXPECT_NE(ink8x8, 0) << "byte " << byte;
    EXPECT_NE(ink8x16, 0) << "byte " << byte;
    EXPECT_NE(ink9x16, 0) << "byte " << byte;
  }
}

}  // namespace
}  // namespace zef::font
