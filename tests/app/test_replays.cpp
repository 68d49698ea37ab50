// Replay links on the command line: --share prints one, --replay plays one (or a recording) headless
// exactly as --script plays the recording, and says so when the run ends otherwise than recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "host/script/recorder.h"
#include "host/script/shown_text.h"
#include "host/script/time_and_speed.h"
#include "replay/base64url.h"
#include "replay/raw_deflate.h"
#include "tests/app/zefpilot_fixture.h"
#include "tests/support/read_file.h"
#include "tests/support/recording.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;
using testing::ZefPilot;

// The farewell, as the window records it: 0 and Enter at the menu, and the program's end.
const std::string& Farewell() {
  // Recorded at the first call and then shared, so the tests in one process work on the same text
  // and the program is played for it once.
  static const std::string recording = testing::RecordingOf("idle\ntext 0\nkey Enter\n");
  return recording;
}

const std::string kStart = "start 12:00:00.00\nspeed 1\n";

// The link of a recording that names one key, `name`, and holds no event: the bytes as
// recording_bytes.h lays them out.
std::string LinkOfKeyName(const std::string& name) {
  std::string bytes(1, '\0');                       // the start: midnight
  bytes += std::string("\0\0\0\0\0\0\xF0\x3F", 8);  // speed 1.0
  bytes += '\x01';
  bytes += static_cast<char>(name.size());
  bytes += name;
  bytes += std::string(3, '\0');  // no event, no time to the end, no end
  return "#r1." + Base64UrlText(RawDeflate({bytes}));
}

// Whether `text` holds a control character, C0 (but the line's end), DEL or C1, or a byte of no UTF-8.
bool HoldsAControl(const std::string& text) {
  std::string lines = text;
  std::replace(lines.begin(), lines.end(), '\n', ' ');
  return !IsPlainText(lines);
}

std::string LastLine(const std::string& output) {
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // The newlines at the end are gone by now, or the last line would be empty. Without any newline
  // left, rfind gives npos, and npos + 1 wraps to 0, which returns the whole text.
  return text.substr(text.rfind('\n') + 1);
}

class Replays : public ZefPilot {
 protected:
  std::string Share(const std::string& recording, const std::string& more = {}) {
    const testing::ShellResult shared = Zef("--share " + Script(recording, "recording.zs").string() + more);
    // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_EQ(shared.status, 0) << shared.output;
    return LastLine(shared.output);
  }
  // The files a headless run wrote into `out`, each as it stands.
  std::string Files(const std::string& out) {
    // Name and contents of all four files go into one string, so a single comparison covers them
    // byte by byte.
    std::string files;
    for (const char* name : {"screen.json", "screen.png", "trace.jsonl", "audio.wav"}) {
      files += name + std::string(":") + ReadFile(m_dir / out / name) + "\n";
    }
    return files;
  }
};

TEST_F(Replays, ShareWritesTheLinkOnThePagesAddress) {
  const std::string link = Share(Farewell());
  EXPECT_EQ(link.rfind(std::string(DefaultPageAddress()) + "#r1.", 0), 0U) << link;
  const std::string elsewhere = Share(Farewell(), " --page https://example.net/zef/");
  // Another page changes only the address: from the # on, both links must be the same.
  EXPECT_EQ(elsewhere, "https://example.net/zef/" + link.substr(link.find('#')));
}

TEST_F(Replays, AReplayWithOutWritesWhatTheScriptOfTheRecordingWrites) {
  const std::string link = Share(Farewell());
  ASSERT_EQ(
      Zef("--script " + Script(Farewell(), "recording.zs").string() + " --out " + (m_dir / "script").string()).status,
      0);
  const std::string expected = Files("script");
  // Makes sure the script's run did write the farewell; otherwise the comparisons below could
  // agree on files that are empty.
  EXPECT_NE(expected.find("Please play ZEF Pilot again!"), std::string::npos);
  // One recording in four forms: the full link, its fragment alone, a file holding the link, and
  // the recording itself. The links are in quotes because the shell takes a word that begins with
  // # for a comment.
  const struct {
    std::string replay;
    const char* out;
  } cases[] = {
      {"'" + link + "'", "link"},
      {"'" + link.substr(link.find('#')) + "'", "fragment"},
      {Script(link + "\n", "link.txt").string(), "file"},
      {Script(Farewell(), "recording.zs").string(), "recording"},
  };
  for (const auto& c : cases) {
    const testing::ShellResult replayed = Zef("--replay " + c.replay + " --out " + (m_dir / c.out).string());
    EXPECT_EQ(replayed.status, 0) << c.out << ": " << replayed.output;
    EXPECT_EQ(Files(c.out), expected) << c.out;
  }
}

TEST_F(Replays, ABadLinkIsABadScript) {
  const std::string link = Share(Farewell());
  const struct {
    std::string replay;
    const char* message;
  } cases[] = {
      {"'" + link.substr(0, link.size() - 4) + "'", "zefpilot: the replay link is cut short"},
      {"'#r9." + link.substr(link.find('.', link.find('#')) + 1) + "'",
       "zefpilot: the replay link is of version 9; this zefpilot reads version 1"},
      {Script("#r1.$$$\n", "bad.txt").string(), "bad.txt: the replay link holds '$', which is no base64url character"},
      {(m_dir / "missing.zs").string(), "zefpilot: cannot read the replay file"},
      // A recording in a file is held to the link's rules.
      {Script(kStart + "at 5\ndown Left\nat 3\nup Left\n", "back.zs").string(),
       "back.zs: line 5: at 3.000000 goes back in time from 5.000000"},
      {Script(kStart + "at 5\nup Left\n", "never-held.zs").string(),
       "never-held.zs: line 4: lets go of a key that is not down"},
      // No control character of a key's name reaches the terminal.
      {"'" + LinkOfKeyName("\xC2\x9BJ") + "'", "the replay link names no such key: \\xC2\\x9BJ"},
      {"'" + LinkOfKeyName("\x9BJ") + "'", "the replay link names no such key: \\x9BJ"},
      {Script("start 12:00:00.00\nkey \xC2\x9BJ\n", "c1.zs").string(), "c1.zs:2: no such key: \\xC2\\x9BJ"},
  };
  for (const auto& c : cases) {
    const testing::ShellResult replayed = Zef("--replay " + c.replay + " --out " + (m_dir / "out").string());
    EXPECT_EQ(replayed.status, 2) << c.message;
    EXPECT_NE(replayed.output.find(c.message), std::string::npos) << replayed.output;
    EXPECT_FALSE(HoldsAControl(replayed.output)) << replayed.output;
  }
}

TEST_F(Replays, ARecordingThatALinkCannotCarryIsNoReplayNorALinkButStillAScript) {
  const std::string back = Script(kStart + "at 5\ndown Left\nat 3\nup Left\n", "back.zs").string();
  const testing::ShellResult shared = Zef("--share " + back);
  EXPECT_EQ(shared.status, 2) << shared.output;
  EXPECT_NE(shared.output.find("back.zs: line 5: at 3.000000 goes back in time from 5.000000"), std::string::npos)
      << shared.output;
  // A script written by hand may wait, idle and go back in time: --script runs it as ever.
  const testing::ShellResult run = Zef("--script " + back + " --out " + (m_dir / "out").string());
  EXPECT_NE(run.status, 2) << run.output;
  EXPECT_EQ(run.output.find("goes back in time"), std::string::npos) << run.output;
}

TEST_F(Replays, AReplayThatEndsOtherwiseThanRecordedSaysSoWithStatusOne) {
  const RunEnd end = *RecordedEnd(Farewell());
  // The same commands, with a closing remark that puts the end one step of machine time later than
  // the program really ends. The replay plays through as before, so only the comparison with this
  // remark can tell the two apart.
  const std::string later =
      testing::CommandLines(Farewell()) + "# the program ended at " + SecondsText(end.at + 1) + " with status 0\n";
  const testing::ShellResult replayed = Zef("--replay '" + Share(later) + "' --out " + (m_dir / "out").string());
  // Status 1 and not 2: the link was read and played, but its end did not match.
  EXPECT_EQ(replayed.status, 1);
  EXPECT_EQ(LastLine(replayed.output), "zefpilot: the replay ended at " + SecondsText(end.at) +
                                           " with status 0, the recording at " + SecondsText(end.at + 1) +
                                           " with status 0");
}

TEST_F(Replays, OnlyARecordingMakesALink) {
  const testing::ShellResult shared = Zef("--share " + Script("idle\ntext 0\nkey Enter\n").string());
  EXPECT_EQ(shared.status, 2);
  EXPECT_NE(shared.output.find((m_dir / "keys.zs").string() + ": line 1: idle is in no recording"), std::string::npos)
      << shared.output;
}

}  // namespace
}  // namespace zef
