// The installed files as a desktop, `man` and a user meet them: the program, its desktop entry, its icons
// and its man page.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/install/installed.h"

namespace zef {
namespace {

using Result = testing::ShellResult;
using testing::Shell;

// The file and its execute permission are checked before the program is run, so that a failed
// install is told as such and not as a shell error.
TEST_F(Installed, BinaryRunsAndTellsItsVersion) {
  ASSERT_TRUE(fs::is_regular_file(Binary())) << Binary();
  ASSERT_EQ(::access(Binary().c_str(), X_OK), 0) << Binary() << " is not executable";
  const Result version = Shell(Quoted(Binary()) + " --version");
  EXPECT_EQ(version.status, 0);
  // Only the first line is compared whole. Without a line break, find gives npos and substr takes
  // the whole output.
  EXPECT_EQ(version.output.substr(0, version.output.find('\n')), "zefpilot " + s_env["ZEF_VERSION"]);
  // The program carries glyphs derived from VileR's fonts, so it names their licence beside its own.
  for (const char* words : {"The ZEF Pilot developers", "MIT licence", "VileR", "CC BY-SA 4.0"})
    EXPECT_NE(version.output.find(words), std::string::npos) << words << " is not in:\n" << version.output;
}

TEST_F(Installed, DesktopEntryLaunchesTheGameWithItsIcon) {
  std::ifstream in(DesktopEntry());
  ASSERT_TRUE(in) << "no desktop entry at " << DesktopEntry();
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "[Desktop Entry]");
  std::map<std::string, std::string> keys;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Every line left must be a key of the one group at the top: a second group's header has no
    // '=' and would end the test here.
    ASSERT_NE(line.find('='), std::string::npos) << "not a key: " << line;
    const std::string key = line.substr(0, line.find('='));
    EXPECT_FALSE(keys.contains(key)) << key << " twice";
    // The split is at the first '=', so a value may hold more of them.
    keys[key] = line.substr(line.find('=') + 1);
  }
  // A key that the file lacks reads as an empty string from the map, so it fails its comparison
  // like a wrong value.
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "ZEF Pilot");
  EXPECT_EQ(keys["Exec"], Binary().filename().string());
  EXPECT_EQ(keys["Icon"], "zefpilot");
  EXPECT_EQ(keys["Categories"], "Game;ArcadeGame;");
  EXPECT_EQ(keys["Terminal"], "false");
  // The window's X class is the program's name, which the desktop's file name no longer is.
  EXPECT_EQ(keys["StartupWMClass"], "zefpilot");
}

TEST_F(Installed, IconsAreSquarePngsWithTheWholeYellowLogo) {
  std::stringstream sizes(s_env["ZEF_ICON_SIZES"]);
  std::string text;
  int count = 0;
  while (std::getline(sizes, text, ',')) {
    ++count;
    const int size = std::stoi(text);
    // The folder is named by both sides: 48 gives 48x48.
    const fs::path path = Icon(text + "x" + text, "zefpilot.png");
    SCOPED_TRACE(path.string());
    const RgbPicture image = ReadPng(path);
    ASSERT_TRUE(image.error.empty()) << image.error;
    EXPECT_EQ(image.width, size);
    EXPECT_EQ(image.height, size);

    // The logo is drawn in yellow (palette colour 14); the edges show none of it, so none was cut off.
    int yellow = 0, yellowOnEdge = 0;
    // The loops go by the picture's own size, since a mismatch above does not stop the test and
    // the wanted size could then read past the pixels.
    const int width = image.width, height = image.height;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Pixels lie row by row, three bytes each: in a picture 32 wide, x 5 of row 2 starts at
        // byte (2 * 32 + 5) * 3 = 207.
        const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        // Yellow is strong red and green with weak blue: FFFF55 counts, while white fails by its
        // blue.
        if (p[0] < 0xC0 || p[1] < 0xC0 || p[2] > 0x80) continue;
        ++yellow;
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) ++yellowOnEdge;
      }
    }
    // The least count grows with the side, not the area, as lines do: 96 pixels for a 48 x 48
    // icon.
    EXPECT_GE(yellow, 2 * size) << "too few yellow pixels for the logo's outlines";
    EXPECT_EQ(yellowOnEdge, 0);
  }
  // An empty list of sizes would skip the loop and pass without looking at an icon.
  EXPECT_GT(count, 0);
}

// The scalable icon is drawn from the same snap as one of the PNGs, one rectangle a run of pixels: filled
// in on a grid, it must give that PNG back pixel for pixel.
TEST_F(Installed, ScalableIconShowsThePixelsOfItsPng) {
  const std::string size = s_env["ZEF_SCALABLE_ICON"];
  const RgbPicture png = ReadPng(Icon(size + "x" + size, "zefpilot.png"));
  ASSERT_TRUE(png.error.empty()) << png.error;
  std::ifstream in(Icon("scalable", "zefpilot.svg"));
  ASSERT_TRUE(in) << "no scalable icon at " << Icon("scalable", "zefpilot.svg");
  std::stringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();

  // The view box has the PNG's size, so one unit of the SVG is one pixel of the grid.
  EXPECT_NE(svg.find("viewBox=\"0 0 " + size + " " + size + "\""), std::string::npos) << svg.substr(0, 300);
  // The grid starts black, so a pixel that no rectangle covers matches only a black one. Later
  // rectangles paint over earlier ones, as in SVG.
  std::vector<unsigned char> drawn(png.rgb.size(), 0);
  // The pattern fixes the order of the attributes and wants small hex digits; a rectangle written
  // otherwise is not drawn here.
  const std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#([0-9a-f]{6})"/>)re");
  int rects = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator(); ++it, ++rects) {
    const int x0 = std::stoi((*it)[1]), y0 = std::stoi((*it)[2]);
    // The ends are exclusive: x 3 with width 4 fills columns 3 to 6, and x1 is 7.
    const int x1 = x0 + std::stoi((*it)[3]), y1 = y0 + std::stoi((*it)[4]);
    // This must stop the test, as the loops below would write outside the grid.
    ASSERT_TRUE(x1 <= png.width && y1 <= png.height) << it->str();
    // The shifts of 16, 8 and 0 take out red, green and blue in turn, and the cast keeps the low
    // byte: ffff55 gives FF, FF, 55.
    const unsigned long colour = std::stoul((*it)[5], nullptr, 16);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int channel = 0; channel < 3; ++channel)
          drawn[(static_cast<std::size_t>(y) * png.width + x) * 3 + channel] =
              static_cast<unsigned char>(colour >> (16 - 8 * channel));
  }
  EXPECT_GT(rects, 10) << "a background and the logo's lines";
  EXPECT_TRUE(drawn == png.rgb) << "the SVG's rectangles differ from the " << size << " x " << size << " PNG";
}

// Every option that `binary --help` names is in the man page `page` (roff's \- read as -).
void ExpectEveryOptionOfTheHelp(const fs::path& binary, const std::string& page) {
  const Result help = Shell(Quoted(binary) + " --help");
  // A failure here leaves only this function; the calling test goes on.
  ASSERT_EQ(help.status, 0);
  std::set<std::string> options;
  const std::regex option(R"(--[a-z][a-z-]*)");
  for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option); it != std::sregex_iterator();
       ++it)
    options.insert(it->str());
  // Guards against a help text in which the pattern finds next to nothing, which would let the
  // loop below pass.
  EXPECT_GE(options.size(), 10u) << help.output;
  // The name must end where the match does, so that a longer option such as --data-dir could not
  // stand in for --data.
  for (const std::string& name : options)
    EXPECT_TRUE(std::regex_search(page, std::regex(name + "([^a-z-]|$)"))) << name << " is not in the man page";
}

TEST_F(Installed, ManPageInSectionSixNamesEveryOptionOfTheHelp) {
  std::string page = ReadGzipped(ManPage());
  ASSERT_FALSE(page.empty()) << "no man page at " << ManPage();
  // roff writes a hyphen of an option as \-.
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");

  EXPECT_NE(page.find(".TH ZEFPILOT 6"), std::string::npos);
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES"})
    EXPECT_NE(page.find(std::string(".SH ") + section + "\n"), std::string::npos) << section;
  for (const char* key : {"F11", "Alt+Enter", "F12", "Ctrl+F11", "Ctrl+F12", "Pause"})
    EXPECT_NE(page.find(key), std::string::npos) << key;
  // This needs the page with its hyphens already replaced, or --help would be sought in a text
  // that has \-\-help.
  ExpectEveryOptionOfTheHelp(Binary(), page);
}

TEST_F(Installed, TheServerComesWithItsManPageAndAHardenedUnit) {
  const fs::path server = Binary().parent_path() / "zefpilot-server";
  // The build folder decides whether to skip, not the installed file, so a server that was built
  // but not installed still fails below.
  if (!fs::exists(fs::path(s_env["ZEF_BUILD_DIR"]) / "server" / "zefpilot-server")) {
    GTEST_SKIP() << "this build has no zefpilot-server (ZEF_SERVER is off)";
  }
  const Result version = Shell(Quoted(server) + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.substr(0, version.output.find('\n')), "zefpilot-server " + s_env["ZEF_VERSION"]);
  EXPECT_NE(version.output.find("CC BY-SA 4.0"), std::string::npos) << "it carries the glyphs too";

  std::string page = ReadGzipped(ManPage().parent_path() / "zefpilot-server.6.gz");
  ASSERT_FALSE(page.empty()) << "no man page beside " << ManPage();
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  EXPECT_NE(page.find(".TH ZEFPILOT-SERVER 6"), std::string::npos);
  ExpectEveryOptionOfTheHelp(server, page);

  std::ifstream in(Doc() / "examples" / "zefpilot-server.service");
  ASSERT_TRUE(in) << "no example unit in " << Doc() / "examples";
  std::stringstream unit;
  unit << in.rdbuf();
  // These are sought as plain pieces of text. The line break after CapabilityBoundingSet= demands
  // an empty value, which leaves the service no capabilities; a list after the '=' would not
  // match.
  for (const char* line : {"DynamicUser=yes", "StateDirectory=zefpilot-server", "NoNewPrivileges=yes",
                           "ProtectSystem=strict", "CapabilityBoundingSet=\n", "--data ${STATE_DIRECTORY}"}) {
    EXPECT_NE(unit.str().find(line), std::string::npos) << line;
  }
  EXPECT_NE(unit.str().find("ExecStart=/"), std::string::npos) << "the binary by its full path";
}

}  // namespace
}  // namespace zef
