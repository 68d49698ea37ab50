// The files that `cmake --install` puts in place, installed into a temporary prefix from the build
// directory under test and looked at as a desktop, `man` and a user would.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shell.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

using Result = testing::ShellResult;
using testing::Shell;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* name : {"ZEF_BUILD_DIR", "ZEF_CMAKE", "ZEF_VERSION", "ZEF_BINDIR", "ZEF_DATADIR",
                             "ZEF_MANDIR", "ZEF_ICON_SIZES"}) {
      const char* value = std::getenv(name);
      if (value == nullptr) {
        s_error = std::string(name) + " is not set; ctest sets it from the build";
        return;
      }
      s_env[name] = value;
    }
    for (const char* name : {"ZEF_BINDIR", "ZEF_DATADIR", "ZEF_MANDIR"}) {
      if (fs::path(s_env[name]).is_absolute()) {
        s_error = std::string(name) + " is absolute: " + s_env[name] + "; the test installs into a prefix only";
        return;
      }
    }
    std::string pattern = (fs::temp_directory_path() / "zef_install_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      s_error = "cannot make a temporary folder";
      return;
    }
    s_prefix = pattern;
    const Result install = Shell(Quoted(s_env["ZEF_CMAKE"]) + " --install " + Quoted(s_env["ZEF_BUILD_DIR"]) +
                               " --prefix " + Quoted(s_prefix));
    if (install.status != 0) s_error = "cmake --install failed:\n" + install.output;
  }
  static void TearDownTestSuite() {
    if (!s_prefix.empty()) fs::remove_all(s_prefix);
  }
  void SetUp() override { ASSERT_TRUE(s_error.empty()) << s_error; }

  static fs::path Binary() { return s_prefix / s_env["ZEF_BINDIR"] / "zefpilot"; }
  static fs::path Data() { return s_prefix / s_env["ZEF_DATADIR"]; }

  static inline std::map<std::string, std::string> s_env;
  static inline fs::path s_prefix;
  static inline std::string s_error;
};

TEST_F(Installed, BinaryRunsAndTellsItsVersion) {
  ASSERT_TRUE(fs::is_regular_file(Binary())) << Binary();
  ASSERT_EQ(::access(Binary().c_str(), X_OK), 0) << Binary() << " is not executable";
  const Result version = Shell(Quoted(Binary()) + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.substr(0, version.output.find('\n')), "zefpilot " + s_env["ZEF_VERSION"]);
  // The program carries glyphs derived from VileR's fonts, so it names their licence beside its own.
  for (const char* words : {"The ZEF Pilot developers", "MIT licence", "VileR", "CC BY-SA 4.0"})
    EXPECT_NE(version.output.find(words), std::string::npos) << words << " is not in:\n" << version.output;
}

TEST_F(Installed, DesktopEntryLaunchesTheGameWithItsIcon) {
  std::ifstream in(Data() / "applications" / "zefpilot.desktop");
  ASSERT_TRUE(in) << "no desktop entry under " << Data() / "applications";
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "[Desktop Entry]");
  std::map<std::string, std::string> keys;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    ASSERT_NE(line.find('='), std::string::npos) << "not a key: " << line;
    const std::string key = line.substr(0, line.find('='));
    EXPECT_FALSE(keys.contains(key)) << key << " twice";
    keys[key] = line.substr(line.find('=') + 1);
  }
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "ZEF Pilot");
  EXPECT_EQ(keys["Exec"], Binary().filename().string());
  EXPECT_EQ(keys["Icon"], "zefpilot");
  EXPECT_EQ(keys["Categories"], "Game;ArcadeGame;");
  EXPECT_EQ(keys["Terminal"], "false");
}

TEST_F(Installed, IconsAreSquarePngsWithTheWholeYellowLogo) {
  std::stringstream sizes(s_env["ZEF_ICON_SIZES"]);
  std::string text;
  int count = 0;
  while (std::getline(sizes, text, ',')) {
    ++count;
    const int size = std::stoi(text);
    const fs::path path = Data() / "icons" / "hicolor" / (text + "x" + text) / "apps" / "zefpilot.png";
    SCOPED_TRACE(path.string());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(size));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(size));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;

    // The logo is drawn in yellow (palette colour 14); the edges show none of it, so none was cut off.
    int yellow = 0, yellowOnEdge = 0;
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        if (p[0] < 0xC0 || p[1] < 0xC0 || p[2] > 0x80) continue;
        ++yellow;
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) ++yellowOnEdge;
      }
    }
    EXPECT_GE(yellow, 2 * size) << "too few yellow pixels for the logo's outlines";
    EXPECT_EQ(yellowOnEdge, 0);
  }
  EXPECT_GT(count, 0);
}

TEST_F(Installed, ManPageInSectionSixNamesEveryOptionOfTheHelp) {
  const fs::path path = s_prefix / s_env["ZEF_MANDIR"] / "man6" / "zefpilot.6.gz";
  gzFile file = gzopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr) << "no man page at " << path;
  std::string page;
  char buffer[4096];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) page.append(buffer, static_cast<std::size_t>(got));
  gzclose(file);
  // roff writes a hyphen of an option as \-.
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");

  EXPECT_NE(page.find(".TH ZEFPILOT 6"), std::string::npos);
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES"})
    EXPECT_NE(page.find(std::string(".SH ") + section + "\n"), std::string::npos) << section;
  for (const char* key : {"F11", "Alt+Enter", "F12", "Ctrl+F11", "Ctrl+F12", "Pause"})
    EXPECT_NE(page.find(key), std::string::npos) << key;

  const Result help = Shell(Quoted(Binary()) + " --help");
  ASSERT_EQ(help.status, 0);
  std::set<std::string> options;
  const std::regex option(R"(--[a-z][a-z-]*)");
  for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option); it != std::sregex_iterator();
       ++it)
    options.insert(it->str());
  EXPECT_GE(options.size(), 10u) << help.output;
  for (const std::string& name : options)
    EXPECT_TRUE(std::regex_search(page, std::regex(name + "([^a-z-]|$)"))) << name << " is not in the man page";
}

}  // namespace
}  // namespace zef
