/*
 * Checks the host's picture making against fixed numbers: screens built in memory go through
 * RenderScreen and are compared pixel by pixel, or go through the PNG writers to a temporary file
 * and are read back with libpng. The text tests address cells by row and column from 1 and compare
 * them as ASCII art made by CellArt, while the graphics tests address pixels from 0. Blink and
 * cursor phases are passed in as values, so no test waits on a clock. The PNG tests remove the
 * file once ReadPng has copied it into memory.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/screen.h"
#include "host/render/frame.h"
#include "host/render/png.h"
#include "support/canvas.h"

namespace zef {
namespace {

using Rgb8 = std::array<std::uint8_t, 3>;

constexpr Rgb8 kBlack = {0, 0, 0};
constexpr Rgb8 kBlue = {0, 0, 170};
constexpr Rgb8 kLightGrey = {170, 170, 170};
constexpr Rgb8 kYellow = {255, 255, 85};
constexpr Rgb8 kRed = {170, 0, 0};

// Rows lie one after another without padding, three bytes a pixel, and x and y count from 0. In a
// picture 720 wide, pixel (0, 1) starts at byte 2160. Nothing checks the range, so callers must
// stay inside the picture.
Rgb8 PixelOf(const RgbImage& image, int x, int y) {
  const std::size_t at = static_cast<std::size_t>((y * image.width + x) * 3);
  return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

// The cell at (row, column) as ASCII art: '#' where it shows `colour`, '.' elsewhere.
std::vector<std::string> CellArt(const RgbImage& image, int row, int column, const Rgb8& colour) {
  std::vector<std::string> art;
  for (int y = 0; y < 16; ++y) {
    std::string line;
    // Cells count from 1 and pixels from 0, hence the subtraction: cell (3, 5) starts at x 36, y
    // 32. The 9 by 16 size holds for the text mode only; the graphics cursor test works out its
    // own cell positions.
    for (int x = 0; x < 9; ++x) line += PixelOf(image, (column - 1) * 9 + x, (row - 1) * 16 + y) == colour ? '#' : '.';
    art.push_back(line);
  }
  return art;
}

// With '#' this is the art of a cell filled wholly with the colour asked about, with '.' the art
// of a cell that shows none of it.
std::vector<std::string> Blank(char fill = '.') { return std::vector<std::string>(16, std::string(9, fill)); }

// The name must differ between the tests of one run, since the rest of the path is the same for
// all of them.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("zef_test_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + name))
      .string();
}

// A PNG as the file holds it, read with libpng's plain interface (no transformations).
struct PngFile {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  // Stays empty when the file has no palette chunk, as an RGB picture may.
  std::vector<png_color> palette;
  std::vector<std::uint8_t> pixels;  // the rows as stored
};

// Returns false when the file cannot be opened or libpng reports an error. In the second case
// `out` may already be partly filled, so callers assert on the result before they look at it.
bool ReadPng(const std::string& path, PngFile& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // With no error handlers given, libpng prints its message and jumps back to the setjmp below, so
  // the read calls need no checks of their own.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Nothing with a destructor lives in this frame between setjmp and the reads.
  if (setjmp(png_jmpbuf(png)) != 0) {
    // The jump skips the clean-up at the end of the function, so both the libpng structures and
    // the file are released here too.
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  int interlace = 0;
  png_get_IHDR(png, info, &out.width, &out.height, &out.bitDepth, &out.colourType, &interlace, nullptr, nullptr);
  png_colorp palette = nullptr;
  int entries = 0;
  // The palette pointer refers to memory that belongs to `info`, so the entries are copied before
  // the structures are destroyed.
  if (png_get_PLTE(png, info, &palette, &entries) != 0) out.palette.assign(palette, palette + entries);
  // The row size comes from the file's own format: 320 bytes for an indexed row of 320 pixels at 8
  // bits, 2160 for an RGB row of 720.
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  out.pixels.assign(rowBytes * out.height, 0);
  for (png_uint_32 y = 0; y < out.height; ++y) png_read_row(png, out.pixels.data() + y * rowBytes, nullptr);
  // Reads on to the end of the file's chunks, so damage after the last row also takes the error
  // path.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

// --- The text mode ---

TEST(RenderText, IsTheVgaPictureOf80By25NineDotCells) {
  // 80 columns of 9 dots make 720, and 25 rows of 16 scan lines make 400.
  const RgbImage image = RenderScreen(testing::EmptyTextScreen(), BlinkPhases{});
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 400);
  EXPECT_EQ(image.rgb.size(), 720u * 400u * 3u);
}

TEST(RenderText, CellShowsItsGlyphInTheAttributeColours) {
  Screen screen = testing::EmptyTextScreen();
  // Foreground 14 is yellow and background 1 is blue, two colours the surrounding blank cells do
  // not show, so a misplaced cell would be noticed.
  screen.CellAt(3, 5) = {'A', Attribute::Make(14, 1, false)};
  const RgbImage image = RenderScreen(screen, BlinkPhases{});

  const std::vector<std::string> glyph = {
      ".........", ".........", "...#.....", "..###....", ".##.##...", "##...##..", "##...##..", "#######..",
      "##...##..", "##...##..", "##...##..", "##...##..", ".........", ".........", ".........", "........."};
  EXPECT_EQ(CellArt(image, 3, 5, kYellow), glyph);
  // Every pixel that is not the glyph shows the blue background, the ninth column included.
  std::vector<std::string> background = glyph;
  // Swapping the marks turns the glyph's art into that of its background. Together the two
  // comparisons leave no pixel of the cell free to be a third colour.
  for (std::string& line : background) {
    for (char& c : line) c = c == '#' ? '.' : '#';
  }
  EXPECT_EQ(CellArt(image, 3, 5, kBlue), background);
  // The neighbours keep the default light grey on black, here blank.
  EXPECT_EQ(CellArt(image, 3, 4, kBlack), Blank('#'));
  EXPECT_EQ(CellArt(image, 3, 6, kBlack), Blank('#'));
}

TEST(RenderText, LineDrawingJoinsAcrossTheNinthColumn) {
  Screen screen = testing::EmptyTextScreen();
  // 0xC4 is the horizontal line of the PC character set. Glyphs are eight dots wide, and the VGA
  // repeats the eighth dot in the ninth column for line-drawing characters. Without that, x 8 and
  // x 17 would be dark and the line would have gaps.
  screen.CellAt(1, 1) = {0xC4, Attribute::Make(7, 0, false)};
  screen.CellAt(1, 2) = {0xC4, Attribute::Make(7, 0, false)};
  const RgbImage image = RenderScreen(screen, BlinkPhases{});
  for (int x = 0; x < 18; ++x) {
    EXPECT_EQ(PixelOf(image, x, 7), kLightGrey) << "x " << x;
    EXPECT_EQ(PixelOf(image, x, 6), kBlack) << "x " << x;
  }
}

TEST(RenderText, BlinkingCellShowsItsGlyphOnlyInTheOnPhase) {
  Screen screen = testing::EmptyTextScreen();
  // 0xDB is the full block, which covers all nine columns, so a cell is either wholly foreground
  // or wholly background. The second cell differs only in its blink flag and must stay red in both
  // phases.
  screen.CellAt(10, 40) = {0xDB, Attribute::Make(4, 1, true)};
  screen.CellAt(10, 41) = {0xDB, Attribute::Make(4, 1, false)};

  const RgbImage on = RenderScreen(screen, BlinkPhases{.blinkVisible = true, .cursorVisible = true});
  EXPECT_EQ(CellArt(on, 10, 40, kRed), Blank('#'));
  EXPECT_EQ(CellArt(on, 10, 41, kRed), Blank('#'));

  const RgbImage off = RenderScreen(screen, BlinkPhases{.blinkVisible = false, .cursorVisible = true});
  EXPECT_EQ(CellArt(off, 10, 40, kBlue), Blank('#'));
  EXPECT_EQ(CellArt(off, 10, 41, kRed), Blank('#'));
}

std::vector<std::string> LitFromRow(int firstRow) {
  std::vector<std::string> art = Blank();
  for (int y = firstRow; y < 16; ++y) art[static_cast<std::size_t>(y)] = std::string(9, '#');
  return art;
}

TEST(RenderText, UnderlineCursorLightsTheTwoBottomScanLines) {
  Screen screen = testing::EmptyTextScreen();
  // A space has no lit dots, so yellow in this cell can come only from the cursor, which takes the
  // cell's foreground colour.
  screen.CellAt(5, 10) = {' ', Attribute::Make(14, 1, false)};
  screen.cursorShown = true;
  screen.cursorRow = 5;
  screen.cursorColumn = 10;
  screen.cursorShape = CursorShape::Underline;
  const RgbImage image = RenderScreen(screen, BlinkPhases{});
  EXPECT_EQ(CellArt(image, 5, 10, kYellow), LitFromRow(14));
  EXPECT_EQ(CellArt(image, 5, 11, kBlack), Blank('#'));
}

TEST(RenderText, InsertModeCursorIsAHalfBlock) {
  Screen screen = testing::EmptyTextScreen();
  screen.CellAt(5, 10) = {' ', Attribute::Make(14, 1, false)};
  screen.cursorShown = true;
  screen.cursorRow = 5;
  screen.cursorColumn = 10;
  screen.cursorShape = CursorShape::HalfBlock;
  const RgbImage image = RenderScreen(screen, BlinkPhases{});
  EXPECT_EQ(CellArt(image, 5, 10, kYellow), LitFromRow(8));
}

TEST(RenderText, CursorIsDarkInItsOffPhaseAndWhenNotShown) {
  Screen screen = testing::EmptyTextScreen();
  screen.cursorRow = 1;
  screen.cursorColumn = 1;
  screen.cursorShown = true;
  // Only the cursor's phase is off, which shows that it is separate from the phase of blinking
  // text.
  const RgbImage offPhase = RenderScreen(screen, BlinkPhases{.blinkVisible = true, .cursorVisible = false});
  EXPECT_EQ(CellArt(offPhase, 1, 1, kBlack), Blank('#'));

  // The default phases would show a cursor, as the tests above rely on, so here the flag alone
  // keeps it dark.
  screen.cursorShown = false;
  const RgbImage hidden = RenderScreen(screen, BlinkPhases{});
  EXPECT_EQ(CellArt(hidden, 1, 1, kBlack), Blank('#'));
}

// --- The graphics modes ---

TEST(RenderGraphics, PixelsGoThroughThePalette) {
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  // The first and last pixels of the picture are set, so a wrong row width or an offset by one
  // would show at a corner.
  screen.PixelAt(0, 0) = 14;
  screen.PixelAt(319, 199) = 40;
  screen.palette[40] = {63, 0, 0};
  // Palette levels run from 0 to 63 and are spread over 0 to 255, rounding down: 32 * 255 / 63 is
  // 129.5 and gives 129, and 62 gives 250. Three different levels also reveal swapped channels.
  screen.palette[200] = {1, 32, 62};
  screen.PixelAt(100, 50) = 200;
  const RgbImage image = RenderScreen(screen, BlinkPhases{});
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  EXPECT_EQ(PixelOf(image, 0, 0), kYellow);
  EXPECT_EQ(PixelOf(image, 319, 199), (Rgb8{255, 0, 0}));
  EXPECT_EQ(PixelOf(image, 100, 50), (Rgb8{4, 129, 250}));
  EXPECT_EQ(PixelOf(image, 1, 0), kBlack);
}

TEST(RenderGraphics, CursorIsAnUnderlineInTheTextColour) {
  struct Case {
    ScreenMode mode;
    int width, height, cellHeight, firstLine;
  };
  for (const Case& c : {Case{ScreenMode::Graphics320x200, 320, 200, 8, 7},
                        Case{ScreenMode::Graphics640x480, 640, 480, 16, 14}}) {
    SCOPED_TRACE(ScreenModeName(c.mode));
    Screen screen = testing::BlankCanvas(c.width, c.height, c.mode);
    screen.cursorShown = true;
    screen.cursorRow = 3;
    screen.cursorColumn = 2;
    screen.cursorColour = 14;
    const RgbImage lit = RenderScreen(screen, BlinkPhases{});
    const RgbImage dark = RenderScreen(screen, BlinkPhases{.blinkVisible = true, .cursorVisible = false});
    for (int y = 0; y < c.cellHeight; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Graphics cells are 8 pixels wide, without a ninth column. Column 2 starts at x 8, and
        // row 3 starts at y 16 or y 32, depending on the mode.
        const int px = 8 + x;
        const int py = 2 * c.cellHeight + y;
        EXPECT_EQ(PixelOf(lit, px, py), y >= c.firstLine ? kYellow : kBlack) << px << "," << py;
        EXPECT_EQ(PixelOf(dark, px, py), kBlack) << px << "," << py;
      }
    }
    // Nothing spills into the next cell.
    EXPECT_EQ(PixelOf(lit, 16, 3 * c.cellHeight - 1), kBlack);
  }
}

// --- PNG files ---

TEST(Png, IndexedPictureKeepsItsIndicesAndTheWholePalette) {
  Screen screen = testing::BlankScreen(ScreenMode::Graphics320x200);
  for (int y = 0; y < 200; ++y) {
    // Each row runs through all 256 indices and starts 3 further on than the row above, so lost,
    // shifted or swapped rows cannot compare equal.
    for (int x = 0; x < 320; ++x) screen.PixelAt(x, y) = static_cast<std::uint8_t>((x + 3 * y) % 256);
  }
  screen.palette[255] = {63, 1, 32};
  const std::string path = TempPath("indexed.png");
  const Result<void> written = WriteIndexedPng(path, 320, 200, screen.pixels.data(), screen.palette);
  ASSERT_TRUE(written) << written.Error();

  PngFile file;
  ASSERT_TRUE(ReadPng(path, file));
  std::filesystem::remove(path);
  EXPECT_EQ(file.width, 320u);
  EXPECT_EQ(file.height, 200u);
  EXPECT_EQ(file.bitDepth, 8);
  EXPECT_EQ(file.colourType, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(file.palette.size(), 256u);
  for (std::size_t i = 0; i < 256; ++i) {
    const Rgb6& entry = screen.palette[i];
    EXPECT_EQ(file.palette[i].red, Level8(entry.r)) << "entry " << i;
    EXPECT_EQ(file.palette[i].green, Level8(entry.g)) << "entry " << i;
    EXPECT_EQ(file.palette[i].blue, Level8(entry.b)) << "entry " << i;
  }
  // The loop above takes its expected values from Level8; these fixed numbers for levels 63, 1 and
  // 32 also hold Level8 itself to account.
  EXPECT_EQ(file.palette[255].red, 255);
  EXPECT_EQ(file.palette[255].green, 4);
  EXPECT_EQ(file.palette[255].blue, 129);
  EXPECT_EQ(file.pixels, screen.pixels);
}

TEST(Png, SixteenColourPictureIsStillEightBitWithTheFullPalette) {
  Screen screen = testing::BlankScreen(ScreenMode::Graphics640x480);
  // Index 12 would fit into four bits, yet the file must keep one byte a pixel. Only then can the
  // stored rows equal the screen's pixels directly.
  screen.PixelAt(639, 479) = 12;
  const std::string path = TempPath("sixteen.png");
  const Result<void> written = WriteIndexedPng(path, 640, 480, screen.pixels.data(), screen.palette);
  ASSERT_TRUE(written) << written.Error();
  PngFile file;
  ASSERT_TRUE(ReadPng(path, file));
  std::filesystem::remove(path);
  EXPECT_EQ(file.bitDepth, 8);
  EXPECT_EQ(file.palette.size(), 256u);
  EXPECT_EQ(file.pixels, screen.pixels);
}

TEST(Png, RgbPictureReadsBackByteForByte) {
  Screen screen = testing::EmptyTextScreen();
  screen.CellAt(1, 1) = {'Z', Attribute::Make(9, 3, false)};
  const RgbImage image = RenderScreen(screen, BlinkPhases{});
  const std::string path = TempPath("rgb.png");
  const Result<void> written = WriteRgbPng(path, image);
  ASSERT_TRUE(written) << written.Error();
  PngFile file;
  ASSERT_TRUE(ReadPng(path, file));
  std::filesystem::remove(path);
  EXPECT_EQ(file.width, 720u);
  EXPECT_EQ(file.height, 400u);
  EXPECT_EQ(file.bitDepth, 8);
  EXPECT_EQ(file.colourType, PNG_COLOR_TYPE_RGB);
  // The rows as stored carry no padding at 8 bits a channel, so the file's bytes and the picture's
  // can be compared as they are.
  EXPECT_EQ(file.pixels, image.rgb);
}

TEST(Png, FailuresAreReportedNotFatal) {
  const std::vector<std::uint8_t> pixels(4, 0);
  // A 2 by 2 RGB picture needs 12 bytes; this one holds 5.
  const RgbImage tooShort{2, 2, std::vector<std::uint8_t>(5, 0)};
  // The writers run while this array is being filled, and the loop below only looks at their
  // results.
  const struct {
    const char* what;
    Result<void> result;
  } cases[] = {
      {"no folder", WriteIndexedPng("/nonexistent-dir/x.png", 2, 2, pixels.data(), DefaultPalette())},
      {"no pixels", WriteIndexedPng(TempPath("none.png"), 2, 2, nullptr, DefaultPalette())},
      {"no width", WriteIndexedPng(TempPath("empty.png"), 0, 2, pixels.data(), DefaultPalette())},
      {"too few bytes", WriteRgbPng(TempPath("short.png"), tooShort)},
      {"no folder, RGB", WriteRgbPng("/nonexistent-dir/y.png", RgbImage{1, 1, {1, 2, 3}})},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.result) << c.what;
    EXPECT_FALSE(c.result.Error().empty()) << c.what;
  }
  // The message must name the path, so that a user can tell which file could not be written.
  EXPECT_NE(cases[0].result.Error().find("/nonexistent-dir/x.png"), std::string::npos) << cases[0].result.Error();
}

}  // namespace
}  // namespace zef
