// The forbidden calls header, on a fixture compiled by the build's own compiler: a call to the platform
// fails to compile in the console and the game, and what they write beside such calls compiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/read_file.h"
#include "support/shell.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(ZEF_SOURCE_DIR) / "tests/layering/fixtures/platform_calls.cpp";

testing::ShellResult CompileFixture(const std::string& flags) {
  return testing::Shell(std::string(ZEF_SYNTAX_CHECK) + " " + flags + " " + testing::Quoted(kFixture));
}

std::set<int> MarkedLines() {
  std::set<int> lines;
  std::istringstream in(testing::ReadFile(kFixture));
  std::string text;
  for (int number = 1; std::getline(in, text); ++number)
    if (text.ends_with("// forbidden")) lines.insert(number);
  return lines;
}

TEST(ForbiddenCalls, EveryMarkedLineOfTheFixtureFailsAndNoOtherLine) {
  const auto result = CompileFixture("-include " + testing::Quoted(fs::path(ZEF_SOURCE_DIR) / "console/forbidden.h"));
  // Diagnostics read "<file>:<line>:<column>: error: ..." with GCC and clang alike.
  static const std::regex kError(R"(^(\d+):\d+: (fatal )?error:)");
  const std::string prefix = kFixture.string() + ":";
  std::set<int> failed;
  std::istringstream in(result.output);
  for (std::string text; std::getline(in, text);) {
    if (!text.starts_with(prefix)) continue;
    const std::string rest = text.substr(prefix.size());
    if (std::smatch match; std::regex_search(rest, match, kError)) failed.insert(std::stoi(match[1]));
  }
  const std::set<int> marked = MarkedLines();
  EXPECT_GE(marked.size(), 30u);
  EXPECT_NE(result.status, 0);
  EXPECT_EQ(failed, marked) << result.output;
}

TEST(ForbiddenCalls, TheFixtureCompilesWithoutTheHeader) {
  const auto result = CompileFixture("-DZEF_PLATFORM");
  EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
}  // namespace zef
