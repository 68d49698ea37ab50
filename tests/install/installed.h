// The files that `cmake --install` puts in place, installed once into a temporary prefix from the build
// directory under test, for the tests of tests/install to look at as a desktop, `man` and a user would.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/shell.h"

namespace zef {

namespace fs = std::filesystem;

using testing::Quoted;

// A gzip-compressed text, as man pages and changelogs are installed; empty when it cannot be read.
inline std::string ReadGzipped(const fs::path& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  std::string text;
  char buffer[4096];
  // gzread returns 0 at the end and a negative number on an error, and the loop stops at either.
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  gzclose(file);
  return text;
}

// An empty `error` means success. Width and height are filled in last, so they stay 0 after a
// failure.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // three bytes a pixel, row after row
  std::string error;               // why it could not be read
};

inline RgbPicture ReadPng(const fs::path& path) {
  RgbPicture picture;
  png_image image{};
  // libpng's simplified interface requires the version to be set, and the other fields zero,
  // before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    picture.error = path.string() + ": " + image.message;
    return picture;
  }
  // Must come before the buffer is sized, since PNG_IMAGE_SIZE depends on the format. libpng
  // converts whatever the file holds to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    picture.error = path.string() + ": " + image.message;
    return picture;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

// The installation runs once for the suite, and its tests share the folder and only read from it.
// A failure there is kept in `s_error`, and SetUp then fails each test with that message before
// its body runs.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* name : {"ZEF_BUILD_DIR", "ZEF_CMAKE", "ZEF_VERSION", "ZEF_BINDIR", "ZEF_DATADIR", "ZEF_MANDIR",
                             "ZEF_DOCDIR", "ZEF_ICON_SIZES", "ZEF_SCALABLE_ICON", "ZEF_APP_ID"}) {
      const char* value = std::getenv(name);
      if (value == nullptr) {
        s_error = std::string(name) + " is not set; ctest sets it from the build";
        return;
      }
      s_env[name] = value;
    }
    for (const char* name : {"ZEF_BINDIR", "ZEF_DATADIR", "ZEF_MANDIR", "ZEF_DOCDIR"}) {
      // Joining a path with an absolute one drops the left side: `s_prefix / "/usr/bin"` is
      // `/usr/bin`. The tests would then look at the system's files instead of those just
      // installed.
      if (fs::path(s_env[name]).is_absolute()) {
        s_error = std::string(name) + " is absolute: " + s_env[name] + "; the test installs into a prefix only";
        return;
      }
    }
    s_prefix = testing::TemporaryFolder("zef_install");
    if (s_prefix.empty()) {
      s_error = "cannot make a temporary folder";
      return;
    }
    const testing::ShellResult install = testing::Shell(Quoted(s_env["ZEF_CMAKE"]) + " --install " +
                                                        Quoted(s_env["ZEF_BUILD_DIR"]) + " --prefix " + Quoted(s_prefix));
    // `s_prefix` is already set at this point, so the folder is removed at the end even when the
    // installation failed.
    if (install.status != 0) s_error = "cmake --install failed:\n" + install.output;
  }
  static void TearDownTestSuite() {
    // The prefix is empty when set-up stopped before making the folder, and then there is nothing
    // to remove.
    if (!s_prefix.empty()) fs::remove_all(s_prefix);
  }
  void SetUp() override { ASSERT_TRUE(s_error.empty()) << s_error; }

  static fs::path Binary() { return s_prefix / s_env["ZEF_BINDIR"] / "zefpilot"; }
  static fs::path Data() { return s_prefix / s_env["ZEF_DATADIR"]; }
  static fs::path Doc() { return s_prefix / s_env["ZEF_DOCDIR"]; }
  static fs::path ManPage() { return s_prefix / s_env["ZEF_MANDIR"] / "man6" / "zefpilot.6.gz"; }
  static fs::path DesktopEntry() { return Data() / "applications" / (s_env["ZEF_APP_ID"] + ".desktop"); }
  static fs::path Metainfo() { return Data() / "metainfo" / (s_env["ZEF_APP_ID"] + ".metainfo.xml"); }
  // `size` is the folder's name in the icon theme, such as "48x48" or "scalable", not a number.
  static fs::path Icon(const std::string& size, const std::string& file) {
    return Data() / "icons" / "hicolor" / size / "apps" / file;
  }

  // Filled by SetUpTestSuite before the first test; the path helpers above are meaningful only
  // after that.
  static inline std::map<std::string, std::string> s_env;
  static inline fs::path s_prefix;
  static inline std::string s_error;
};

}  // namespace zef
