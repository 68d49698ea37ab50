#include <gtest/gtest.h>

#include <ostream>

#include "host/render/picture_layout.h"

namespace zef {

void PrintTo(const Rect& r, std::ostream* out) { *out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}"; }

namespace {

TEST(PictureLayout, TheDefaultWindowIsThreeTimes320By240WithTheOverscanAround) {
  int width = 0, height = 0;
  WindowSizeForScale(3, width, height);
  EXPECT_EQ(width, 984);
  EXPECT_EQ(height, 744);
  WindowSizeForScale(1, width, height);
  EXPECT_EQ(width, 328);
  EXPECT_EQ(height, 248);
}

struct LayoutCase {
  const char* what;
  int windowWidth, windowHeight, sourceWidth, sourceHeight;
  bool wholeMultiples;
  Rect frame, picture;
  int prescaleX, prescaleY;
  bool smooth;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.what; }

class PictureLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PictureLayoutCases, PlacesThePicture) {
  const LayoutCase& c = GetParam();
  const PictureLayout layout =
      LayOutPicture(c.windowWidth, c.windowHeight, c.sourceWidth, c.sourceHeight, c.wholeMultiples);
  EXPECT_EQ(layout.frame, c.frame);
  EXPECT_EQ(layout.picture, c.picture);
  EXPECT_EQ(layout.prescaleX, c.prescaleX);
  EXPECT_EQ(layout.prescaleY, c.prescaleY);
  EXPECT_EQ(layout.smooth, c.smooth);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PictureLayoutCases,
    ::testing::Values(
        // 320 x 200 pixels are taller than wide: three times across, three times and a smooth fifth down.
        LayoutCase{"320x200 default", 984, 744, 320, 200, false, {0, 0, 984, 744}, {12, 12, 960, 720}, 3, 3, true},
        LayoutCase{"text default", 984, 744, 720, 400, false, {0, 0, 984, 744}, {12, 12, 960, 720}, 1, 1, true},
        LayoutCase{"640x480 default", 984, 744, 640, 480, false, {0, 0, 984, 744}, {12, 12, 960, 720}, 1, 1, true},
        // Square pixels at twice their size need no smoothing at all.
        LayoutCase{"640x480 at two", 1312, 992, 640, 480, false, {0, 0, 1312, 992}, {16, 16, 1280, 960}, 2, 2, false},
        // A wide window: black bars at the sides, the picture still 4:3.
        LayoutCase{"wide", 1600, 744, 320, 200, false, {308, 0, 984, 744}, {320, 12, 960, 720}, 3, 3, true},
        LayoutCase{"tall", 984, 1200, 320, 200, false, {0, 228, 984, 744}, {12, 240, 960, 720}, 3, 3, true},
        // Whole multiples only: the largest that fits, as near 4:3 as they come.
        LayoutCase{"whole 320x200", 984, 744, 320, 200, true, {0, 60, 984, 624}, {12, 72, 960, 600}, 3, 3, false},
        LayoutCase{"whole 320x200 big", 1700, 1300, 320, 200, true, {30, 30, 1640, 1240}, {50, 50, 1600, 1200}, 5, 6, false},
        LayoutCase{"whole text", 984, 744, 720, 400, true, {123, 163, 738, 418}, {132, 172, 720, 400}, 1, 1, false},
        LayoutCase{"whole 640x480", 1312, 992, 640, 480, true, {0, 0, 1312, 992}, {16, 16, 1280, 960}, 2, 2, false},
        // Nearly 4:3 beats bigger but wider: 4 x 5 rather than 5 x 5 on a 1080-line screen.
        LayoutCase{"whole 320x200 1080", 1920, 1080, 320, 200, true, {303, 23, 1314, 1034}, {320, 40, 1280, 1000}, 4, 5, false},
        LayoutCase{"whole text 1080", 1920, 1080, 720, 400, true, {222, 122, 1476, 836}, {240, 140, 1440, 800}, 2, 2, false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace zef
