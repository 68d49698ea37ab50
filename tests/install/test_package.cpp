// The Debian package that `cpack -G DEB` builds from the build directory under test, built into a
// temporary folder and checked as a distribution would: lintian, with pedantic and experimental tags
// shown, must find no error and no warning. Any tag the project overrides is overridden in the package.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/shell.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

using Result = testing::ShellResult;
using testing::Shell;

using testing::Quoted;

// The package is built once for the whole suite, and what the tests share is kept in static
// members, because GoogleTest makes a new fixture object for each test.
class Package : public ::testing::Test {
 protected:
  // A failure here is only stored in s_error; SetUp then reports it in each test, before the body
  // can run on a package that isn't there.
  static void SetUpTestSuite() {
    const char* build = std::getenv("ZEF_BUILD_DIR");
    const char* cpack = std::getenv("ZEF_CPACK");
    if (build == nullptr || cpack == nullptr) {
      s_error = "ZEF_BUILD_DIR and ZEF_CPACK are not set; ctest sets them from the build";
      return;
    }
    s_dir = testing::TemporaryFolder("zef_package");
    if (s_dir.empty()) {
      s_error = "cannot make a temporary folder";
      return;
    }
    const Result made = Shell(Quoted(cpack) + " --config " + Quoted(fs::path(build) / "CPackConfig.cmake") +
                              " -G DEB -B " + Quoted(s_dir));
    // Only the top level of the folder is searched, so a .deb in a subfolder is not picked up.
    for (const auto& entry : fs::directory_iterator(s_dir))
      if (entry.path().extension() == ".deb") s_deb = entry.path();
    // Both are needed: cpack can fail after writing a file, or succeed without leaving one here.
    if (made.status != 0 || s_deb.empty()) s_error = "cpack -G DEB made no package:\n" + made.output;
  }
  static void TearDownTestSuite() {
    // s_dir stays empty when the setup stopped before it had a folder.
    if (!s_dir.empty()) fs::remove_all(s_dir);
  }
  void SetUp() override { ASSERT_TRUE(s_error.empty()) << s_error; }

  static inline fs::path s_dir;
  static inline fs::path s_deb;
  static inline std::string s_error;
};

TEST_F(Package, LintianFindsNoErrorAndNoWarning) {
  const Result r = Shell("lintian --pedantic --display-info --display-experimental --tag-display-limit 0 " +
                         Quoted(s_deb));
  std::stringstream lines(r.output);
  std::string line, serious;
  // The severity letter must open the line, so tags shown as "I: " or "P: " do not count as
  // serious.
  while (std::getline(lines, line))
    if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) serious += line + "\n";
  EXPECT_EQ(serious, "") << "lintian said:\n" << r.output;
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(Package, NamesAMaintainerWithAnAddressAndCarriesItsDocuments) {
  const Result maintainer = Shell("dpkg-deb -f " + Quoted(s_deb) + " Maintainer");
  // The whole output must match, so the field has to be a single line: a name, a space, then an
  // address in angle brackets with one @.
  EXPECT_TRUE(std::regex_match(maintainer.output, std::regex("[^<\n]+ <[^@>\n]+@[^>\n]+>\n"))) << maintainer.output;
  const Result contents = Shell("dpkg-deb -c " + Quoted(s_deb));
  for (const char* file : {"./usr/share/doc/zefpilot/copyright", "./usr/share/doc/zefpilot/changelog.gz",
                           "./usr/share/metainfo/", "./usr/share/icons/hicolor/scalable/apps/zefpilot.svg"})
    EXPECT_NE(contents.output.find(file), std::string::npos) << file << " is not in the package:\n" << contents.output;
}

}  // namespace
}  // namespace zef
