#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/drawing.h"
#include "support/canvas.h"

namespace zef {
namespace {

using testing::BlankScreen;
using testing::CountPixels;
using testing::FromArt;
using testing::SurfaceOf;
using testing::ToArt;

using Art = std::vector<std::string>;

constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kGrey = 27;

// The paint rules worked literally on rows of characters, with no care for speed: the reference
// the real fill must match pixel for pixel.
Art ModelFill(Art art, Point seed, char paint, char border) {
  const int width = static_cast<int>(art.front().size());
  const int height = static_cast<int>(art.size());
  struct Run {
    int first, last;
    bool changed;
  };
  struct Item {
    int row, left, length, direction;
  };
  const auto paintRun = [&](int y, int from, int to) {
    bool changed = false;
    for (int x = from; x <= to; ++x) {
      changed = changed || art[y][x] != paint;
      art[y][x] = paint;
    }
    return changed;
  };
  const auto scanRight = [&](int y, int column, int budget) -> std::optional<Run> {
    for (int x = column; x < column + budget && x < width; ++x) {
      if (art[y][x] == border) continue;
      int last = x;
      while (last + 1 < width && art[y][last + 1] != border) ++last;
      return Run{x, last, paintRun(y, x, last)};
    }
    return std::nullopt;
  };
  const auto scanLeft = [&](int y, int first) {
    int left = first;
    while (left - 1 >= 0 && art[y][left - 1] != border) --left;
    return Run{left, first - 1, paintRun(y, left, first - 1)};
  };

  if (seed.x < 0 || seed.x >= width || seed.y < 0 || seed.y >= height) return art;
  const std::optional<Run> seedRun = scanRight(seed.y, seed.x, 1);
  if (!seedRun) return art;
  const Run seedLeft = scanLeft(seed.y, seedRun->first);
  const int seedLength = seedRun->last - seedLeft.first + 1;

  std::deque<Item> queue;
  const auto process = [&](const Item item) {
    const int y = item.row + item.direction;
    if (y < 0 || y >= height) return;
    std::optional<Run> run = scanRight(y, item.left, item.length);
    if (!run) return;
    const Run left = scanLeft(y, run->first);
    const int leftLength = left.last - left.first + 1;
    if (leftLength >= 2 && left.changed) queue.push_back({y, left.first, leftLength, -item.direction});
    if (left.changed || run->changed) {
      queue.push_back({y, left.first, run->last - left.first + 1, item.direction});
    }
    for (;;) {
      const int m = item.left + item.length - (run->last + 1);
      if (m < -1) {
        const int back = run->last == width - 1 ? item.left + item.length : item.left + item.length + 1;
        queue.push_back({y, back, -m - 1, -item.direction});
      }
      if (m <= 0) return;
      run = scanRight(y, run->last + 1, m);
      if (!run) return;
      if (run->changed) queue.push_back({y, run->first, run->last - run->first + 1, item.direction});
    }
  };
  queue.push_back({seed.y, seedLeft.first, seedLength, +1});
  process({seed.y, seedLeft.first, seedLength, -1});
  while (!queue.empty()) {
    const Item item = queue.front();
    queue.pop_front();
    process(item);
  }
  return art;
}

Art Filled(const Art& before, Point seed, char paint, char border) {
  Screen screen = FromArt(before);
  Surface surface = SurfaceOf(screen);
  AreaFill fill;
  fill.Fill(surface, seed, testing::ArtColour(paint), testing::ArtColour(border));
  return ToArt(screen);
}

TEST(AreaFill, MatchesTheModelOnDrawnScenes) {
  const struct {
    Art before;
    Point seed;
    char paint, border;
  } scenes[] = {
      // A ring with a hole: the fill goes round both sides of the hole.
      {{"..........",
        "..######..",
        ".#......#.",
        ".#..##..#.",
        ".#..##..#.",
        ".#......#.",
        "..######..",
        ".........."},
       {3, 2}, 'b', '#'},
      // A diagonal gap lets nothing through; the run below reaches past the run above.
      {{"....#.....",
        "...#......",
        "..#...#...",
        ".#...#.#..",
        "#...#...#.",
        "...#.....#"},
       {1, 0}, 'Y', '#'},
      // Areas already in the paint colour, with yellow specks, painted black inside a grey frame.
      {{"##########",
        "#...Y....#",
        "#........#",
        "#..#####.#",
        "#..#.Y.#.#",
        "#.Y#...#.#",
        "#........#",
        "##########"},
       {5, 2}, '.', '#'},
      // A comb: every tooth is reached from the bar, and the teeth reach back up.
      {{"bbbbbbbbbbbb",
        "#.#.#.#.#.#.",
        "#.#.#.#.#.#.",
        "............",
        "Y#Y#Y#Y#Y#Y#"},
       {0, 3}, 'b', '#'},
      // The border colour is the paint colour.
      {{"..Y.....",
        ".Y.Y....",
        "Y...Y...",
        ".Y.Y....",
        "..Y....."},
       {2, 2}, 'Y', 'Y'},
  };
  for (const auto& s : scenes) {
    SCOPED_TRACE(::testing::Message() << "seed " << s.seed.x << "," << s.seed.y << " in\n"
                                    << ::testing::PrintToString(s.before));
    EXPECT_EQ(Filled(s.before, s.seed, s.paint, s.border), ModelFill(s.before, s.seed, s.paint, s.border));
  }
}

// The row just below an already painted run still looks back up past its end: a worked case that
// holds the model itself to the rules.
TEST(AreaFill, RunReachingPastItsItemLooksBackEvenUnchanged) {
  const Art before{"...#....", "bbbbbbbb"};
  const Art after{"bbb#bbbb", "bbbbbbbb"};
  EXPECT_EQ(ModelFill(before, {0, 0}, 'b', '#'), after);
  EXPECT_EQ(Filled(before, {0, 0}, 'b', '#'), after);
}

TEST(AreaFill, MatchesTheModelOnRandomScenes) {
  std::mt19937 rng(1987);
  AreaFill fill;  // one fill for all scenes: its queue carries over
  const std::string colours = ".#Yb";
  for (int scene = 0; scene < 400; ++scene) {
    const int width = 1 + static_cast<int>(rng() % 14);
    const int height = 1 + static_cast<int>(rng() % 9);
    const int borderShare = static_cast<int>(rng() % 60);
    Art before(height, std::string(width, '.'));
    for (std::string& row : before) {
      for (char& c : row) c = static_cast<int>(rng() % 100) < borderShare ? '#' : colours[rng() % 4];
    }
    const Point seed{static_cast<int>(rng() % (width + 2)) - 1, static_cast<int>(rng() % (height + 2)) - 1};
    const char paint = colours[rng() % 4];
    const char border = rng() % 4 == 0 ? colours[rng() % 4] : '#';
    SCOPED_TRACE(::testing::Message() << "scene " << scene << ", seed " << seed.x << "," << seed.y << ", paint " << paint
                                    << ", border " << border << "\n"
                                    << ::testing::PrintToString(before));
    Screen screen = FromArt(before);
    Surface surface = SurfaceOf(screen);
    fill.Fill(surface, seed, testing::ArtColour(paint), testing::ArtColour(border));
    ASSERT_EQ(ToArt(screen), ModelFill(before, seed, paint, border));
  }
}

// Thousands of short runs on the large screen: the queue must take every item they make.
TEST(AreaFill, MatchesTheModelOnABusyFullScreen) {
  std::mt19937 rng(640480);
  Screen screen = BlankScreen(ScreenMode::Graphics640x480);
  Surface surface = SurfaceOf(screen);
  for (std::uint8_t& pixel : screen.pixels) pixel = rng() % 3 == 0 ? kGrey : (rng() % 2 == 0 ? kYellow : 0);
  screen.PixelAt(320, 240) = 0;
  const Art before = ToArt(screen);
  AreaFill fill;
  fill.Fill(surface, {320, 240}, kBlue, kGrey);
  EXPECT_EQ(ToArt(screen), ModelFill(before, {320, 240}, 'b', '#'));
  EXPECT_GT(CountPixels(screen, kBlue), 1000);
}

// The cost is every pixel the fill looks at: each pixel of a run or a left part, the border pixel
// that ends it (the screen's edge is not looked at), and each border pixel a scan passes over.
TEST(AreaFill, CountsEveryPixelItLooksAt) {
  const struct {
    const char* what;
    Art before;
    Point seed;
    std::int64_t visited;
  } cases[] = {
      {"a seed off the screen", {"...."}, {4, 0}, 0},
      {"a seed on a border pixel", {".#.."}, {1, 0}, 1},
      {"a run up to a border pixel", {"..#.."}, {0, 0}, 3},
      {"a run and a left part between border pixels", {"#...#"}, {2, 0}, 5},
      {"three empty rows, edge to edge", {"..........", "..........", ".........."}, {5, 1}, 30},
      {"a scan passing over border pixels", {"....", "##.."}, {0, 0}, 9},
      {"a scan that finds only border pixels", {"..", "##"}, {0, 0}, 4},
  };
  for (const auto& c : cases) {
    Screen screen = FromArt(c.before);
    Surface surface = SurfaceOf(screen);
    EXPECT_EQ(AreaFill{}.Fill(surface, c.seed, kBlue, kGrey), c.visited) << c.what;
  }
}

TEST(AreaFill, PaintAlreadyThereStopsAfterTheRowsAboveAndBelow) {
  Screen screen = BlankScreen(ScreenMode::Graphics320x200);
  Surface surface = SurfaceOf(screen);
  screen.PixelAt(50, 98) = kYellow;
  screen.PixelAt(250, 102) = kYellow;
  AreaFill fill;
  // Each pixel of the seed's row and of its two neighbours is looked at once, and no other.
  EXPECT_EQ(fill.Fill(surface, {160, 100}, 0, kGrey), 3 * 320);
  EXPECT_EQ(screen.PixelAt(50, 98), kYellow);
  EXPECT_EQ(screen.PixelAt(250, 102), kYellow);
  EXPECT_EQ(CountPixels(screen, 0), 320 * 200 - 2);
}

// The game's wipe: colour 0 inside the grey fighter's outline blacks out every row that holds a
// drawing, from grey to grey or edge to edge, and stops at the first black rows.
TEST(AreaFill, PaintZeroBlacksOutRowsThatHoldOtherColours) {
  Screen screen = BlankScreen(ScreenMode::Graphics320x200);
  Surface surface = SurfaceOf(screen);
  PlotCircle(surface, {160, 100}, 30, 213, kYellow);  // rows 75 to 125
  PlotLine(surface, {20, 80}, {20, 120}, kGrey);
  screen.PixelAt(10, 100) = kYellow;  // behind the grey bar, in rows nothing spreads through
  screen.PixelAt(160, 10) = kYellow;  // far above, past black rows
  AreaFill fill;
  fill.Fill(surface, {160, 100}, 0, kGrey);

  Screen expected = BlankScreen(ScreenMode::Graphics320x200);
  Surface expectedSurface = SurfaceOf(expected);
  PlotLine(expectedSurface, {20, 80}, {20, 120}, kGrey);
  expected.PixelAt(10, 100) = kYellow;
  expected.PixelAt(160, 10) = kYellow;
  EXPECT_EQ(ToArt(screen), ToArt(expected));
}

TEST(AreaFill, SeedOnABorderPixelOrOffTheScreenPaintsNothing) {
  const Art before{"..#..", ".#Y#.", "..#.."};
  const Point seeds[] = {{2, 0}, {1, 1}, {-1, 1}, {5, 1}, {2, -1}, {2, 3}, {-32768, 32767}};
  for (const Point seed : seeds) {
    SCOPED_TRACE(::testing::Message() << seed.x << "," << seed.y);
    EXPECT_EQ(Filled(before, seed, 'b', '#'), before);
  }
}

TEST(AreaFill, EmptyScreenIsPaintedWhole) {
  const struct {
    ScreenMode mode;
    Point seed;
    std::uint8_t paint;
  } cases[] = {
      {ScreenMode::Graphics320x200, {160, 100}, kYellow},
      {ScreenMode::Graphics320x200, {0, 199}, kYellow},
      {ScreenMode::Graphics640x480, {320, 240}, 15},
      {ScreenMode::Graphics640x480, {639, 0}, 15},
  };
  AreaFill fill;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seed.x << "," << c.seed.y);
    Screen screen = BlankScreen(c.mode);
    Surface surface = SurfaceOf(screen);
    fill.Fill(surface, c.seed, c.paint, kGrey);
    EXPECT_EQ(CountPixels(screen, c.paint), screen.width * screen.height);
  }
}

}  // namespace
}  // namespace zef
