// Whole runs through replay links: the recording of a run, made a link and read back, is the same
// recording, and played again it makes the same run.
#include <gtest/gtest.h>

#include <filesystem>

#include "replay/replay_link.h"
#include "support/read_file.h"
#include "support/recording.h"

namespace zef {
namespace {

using testing::CommandLines;
using testing::RecordingOf;

// Room for the page's address in front of the fragment, within a link's budget.
constexpr std::size_t kPageAddressRoom = 64;

std::string LinkOf(const std::string& recording) {
  const Result<Script> script = ParseScript(recording, "recording");
  EXPECT_TRUE(script) << script.Error();
  if (!script) return {};
  const Result<std::string> fragment = MakeReplayLink(*script, RecordedEnd(recording));
  EXPECT_TRUE(fragment) << fragment.Error();
  return fragment ? *fragment : std::string();
}

class ReplayLinkRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayLinkRoundTrip, GivesBackTheRecordingWhichReplaysTheSameRun) {
  const std::string recording = RecordingOf(testing::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / GetParam()));
  ASSERT_TRUE(RecordedEnd(recording)) << recording;
  const Result<std::string> read = ReadReplayLink("https://zefpilot.example.org/" + LinkOf(recording));
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(CommandLines(*read), CommandLines(recording));
  EXPECT_EQ(RecordedEnd(*read), RecordedEnd(recording));
  // Played again, the program takes the same keys at the same times and ends as it did.
  const std::string replayed = RecordingOf(*read);
  EXPECT_EQ(CommandLines(replayed), CommandLines(recording));
  EXPECT_EQ(RecordedEnd(replayed), RecordedEnd(recording));
}

INSTANTIATE_TEST_SUITE_P(EveryScript, ReplayLinkRoundTrip,
                         ::testing::Values("tests/web/scripts/held_keys.zs", "tests/web/scripts/skip_credits.zs",
                                           "tests/web/scripts/win.zs", "scripts/screenshots/flight.zs",
                                           "scripts/screenshots/menu.zs"),
                         [](const auto& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           std::erase(name, '_');
                           return name;
                         });

TEST(ReplayLinkSize, AWonFlightFitsInSixteenKilobytes) {
  const std::string recording =
      RecordingOf(testing::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / "tests/web/scripts/win.zs"));
  ASSERT_EQ(RecordedEnd(recording)->status, 0);
  const std::string fragment = LinkOf(recording);
  std::cout << "the won flight: " << CommandLines(recording).size() << " bytes of script, a fragment of "
            << fragment.size() << " characters\n";
  EXPECT_LE(fragment.size() + kPageAddressRoom, 16U * 1024);
}

}  // namespace
}  // namespace zef
