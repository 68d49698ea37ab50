/*
 * Runs the title sequence on a headless host and judges it by the recorded trace and the final
 * screen. The trace yields the drawing strings, which are compared in order with strings built
 * from one logo and a falling scale. Keys scripted ahead of time show how early the sequence can
 * end. The last test takes a time from one run and uses it to stop a second run at a chosen frame,
 * then compares pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "flight/title_sequence.h"
#include "support/canvas.h"
#include "support/headless_run.h"
#include "support/trace_ops.h"

namespace zef {
namespace {

using testing::HeadlessRun;

// One string per letter. Each outline returns to the corner it began at, so the next blank move
// starts from there: the first ends at (-20, 0), and br40 carries the pen to (20, 0).
const std::string kLogoDrawing =
    "c14bl20l40u20r10u10r10u10l20u10r40d20l10d10l10d10r20d10"
    "br40l30u50r30d10l20d10r10d10l10d10r20d10"
    "br20l10u50r30d10l20d10r10d10l10d20";

std::vector<std::string> Frames(const HeadlessRun& run) {
  std::vector<std::string> frames;
  for (const testing::TracedOp& op : testing::ReadTrace(run.TraceLines())) {
    if (op.op == "DrawTurtle") frames.push_back(op.args.at(0));
  }
  return frames;
}

std::string Frame(int scale) { return "s " + std::to_string(scale) + kLogoDrawing; }

TEST(RunTitleSequence, DrawsTwentyFramesFromScaleTwentyDownToOne) {
  HeadlessRun run("");
  EXPECT_EQ(run.Run(RunTitleSequence), -1);
  std::vector<std::string> expected;
  for (int scale = 20; scale >= 1; --scale) expected.push_back(Frame(scale));
  const std::vector<std::string> frames = Frames(run);
  EXPECT_EQ(frames, expected);
  ASSERT_FALSE(frames.empty());
  // Spelled out by hand, so that a mistake in Frame, which builds all the other expectations,
  // cannot pass unnoticed.
  EXPECT_EQ(frames.front().substr(0, 11), "s 20c14bl20");
  EXPECT_EQ(run.screen().mode, ScreenMode::Graphics320x200);
}

TEST(RunTitleSequence, EscEndsItAfterTheFramesOfTheKeysQueuedAheadOfIt) {
  const struct {
    const char* script;
    int frames;
  } cases[] = {
      {"key Esc\n", 1},
      {"key a\nkey Right\nkey Esc\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    HeadlessRun run(c.script);
    EXPECT_EQ(run.Run(RunTitleSequence), -1);
    std::vector<std::string> expected;
    // Each queued key costs one frame: with three keys the loop gives scales 20, 19 and 18.
    for (int scale = 20; scale > 20 - c.frames; --scale) expected.push_back(Frame(scale));
    EXPECT_EQ(Frames(run), expected);
    // The Esc itself must be taken from the queue too, not left for whatever reads keys next.
    EXPECT_TRUE(run.console().KeyboardState().Empty());
  }
}

// Stops the sequence with Esc during the pause of the scale 4 frame, where one unit is one pixel, and
// compares the screen with the letters' outlines around the pen at the centre.
TEST(RunTitleSequence, ScaleFourFrameIsTheLogoOutlineAroundTheCentre) {
  HeadlessRun reference("");
  reference.Run(RunTitleSequence);
  Micros pauseOfFrame17 = 0;
  int frames = 0;
  for (const testing::TracedOp& op : testing::ReadTrace(reference.TraceLines())) {
    if (op.op == "DrawTurtle") ++frames;
    // Scales fall from 20 by one, so frame 17 has scale 20 - 16 = 4. The first pause after its
    // drawing is the one wanted.
    if (op.op == "CountingPause" && frames == 17) {
      pauseOfFrame17 = op.t;
      break;
    }
  }
  ASSERT_GT(pauseOfFrame17, 0);
  // One millisecond into the pause, so the key arrives after the frame is drawn.
  const std::string script = "at " + testing::ScriptSeconds(pauseOfFrame17 + 1000) + "\nkey Esc\n";
  HeadlessRun run(script);
  EXPECT_EQ(run.Run(RunTitleSequence), -1);
  ASSERT_EQ(Frames(run).size(), 17u);

  using Corners = std::vector<std::pair<int, int>>;
  const Corners letters[] = {
      {{-20, 0}, {-60, 0}, {-60, -20}, {-50, -20}, {-50, -30}, {-40, -30}, {-40, -40}, {-60, -40},
       {-60, -50}, {-20, -50}, {-20, -30}, {-30, -30}, {-30, -20}, {-40, -20}, {-40, -10}, {-20, -10}},
      {{20, 0}, {-10, 0}, {-10, -50}, {20, -50}, {20, -40}, {0, -40}, {0, -30}, {10, -30}, {10, -20},
       {0, -20}, {0, -10}, {20, -10}},
      {{40, 0}, {30, 0}, {30, -50}, {60, -50}, {60, -40}, {40, -40}, {40, -30}, {50, -30}, {50, -20},
       {40, -20}},
  };
  Screen expected = testing::BlankScreen(ScreenMode::Graphics320x200);
  for (const Corners& outline : letters) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const auto [x1, y1] = outline[i];
      // The modulo joins the last corner back to the first, closing the outline.
      const auto [x2, y2] = outline[(i + 1) % outline.size()];
      // Every edge is horizontal or vertical, so one of the two loops runs just once; a slanted
      // edge would fill a whole rectangle.
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) expected.PixelAt(160 + x, 100 + y) = 14;
      }
    }
  }
  const Screen& screen = run.screen();
  ASSERT_EQ(screen.mode, ScreenMode::Graphics320x200);
  for (int y = 0; y < 200; ++y) {
    // Comparing the whole screen also catches remains of the larger frames drawn before this one.
    for (int x = 0; x < 320; ++x) ASSERT_EQ(screen.PixelAt(x, y), expected.PixelAt(x, y)) << x << "," << y;
  }
  EXPECT_EQ(testing::CountPixels(screen, 14), testing::CountPixels(expected, 14));
}

}  // namespace
}  // namespace zef
