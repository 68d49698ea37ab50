// The zefpilot command as tools and tests call it: headless runs, their files and their exit statuses.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/command_line.h"
#include "tests/app/zefpilot_fixture.h"
#include "tests/support/read_file.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

using Result = testing::ShellResult;

using testing::ZefPilot;

// Entering 0 at the menu ends the program by itself, hence status 0. The test then looks into the
// screen and trace files, not only at their presence.
TEST_F(ZefPilot, TheFarewellRunWritesItsFiles) {
  const Result r = Zef("--script " + Script("idle\ntext 0\nkey Enter\n").string() + " --out " + (m_dir / "out").string());
  EXPECT_EQ(r.status, 0) << r.output;
  for (const char* file : {"screen.png", "screen.json", "trace.jsonl", "audio.wav"}) {
    EXPECT_TRUE(fs::exists(m_dir / "out" / file)) << file;
  }
  const std::string json = testing::ReadFile(m_dir / "out" / "screen.json");
  EXPECT_NE(json.find("\"mode\":\"Text80x25\""), std::string::npos);
  EXPECT_NE(json.find("         Please play ZEF Pilot again!  "), std::string::npos);
  // The opening quote ties the match to the start of a row: nine cells of colour 0, then 4 under
  // each of the message's 28 characters. The text search above has no such anchor.
  EXPECT_NE(json.find("\"0000000004444444444444444444444444444000"), std::string::npos);  // red at 10-37
  const std::string trace = testing::ReadFile(m_dir / "out" / "trace.jsonl");
  // rfind with position 0 can match only at the very beginning, so this asks whether the trace
  // starts with that line.
  EXPECT_EQ(trace.rfind("{\"t\":0.000000,\"op\":\"ClearScreen\",\"args\":[]}\n", 0), 0U);
  EXPECT_NE(trace.find("\"op\":\"InputNumber\",\"args\":[\"\",true],\"ret\":0}"), std::string::npos);
  EXPECT_NE(trace.find("\"op\":\"PrintLine\",\"args\":[\"Please play ZEF Pilot again!\"]"), std::string::npos);
}

TEST_F(ZefPilot, TheAudioRunsFromMachineTimeZeroToTheLastTone) {
  // The sign-in's tunes, then half a minute of flight without a shot until the machine time runs out.
  const Result r = Zef("--script " +
                       Script("idle\ntext 1\nkey Enter\nidle\ntext Maverick\nkey Enter\nidle\ntext Red Five\n"
                              "key Enter\n").string() +
                       " --max-time 45 --out " + (m_dir / "out").string());
  // The script ends in flight, so it is the 45 s limit that stops the run.
  EXPECT_EQ(r.status, 4) << r.output;
  const std::string trace = testing::ReadFile(m_dir / "out" / "trace.jsonl");
  const std::size_t lastTone = trace.rfind("\"op\":\"PlayTone\"");
  ASSERT_NE(lastTone, std::string::npos);
  // Searches backwards from the tone to the start of its own record; the 5 skips the characters
  // {"t": and stod stops at the comma after the number.
  const double lastToneCalled = std::stod(trace.substr(trace.rfind("{\"t\":", lastTone) + 5));
  EXPECT_GT(lastToneCalled, 1.0);
  // The run lasts 45 s, so a last tone before 30 s leaves at least 15 s without one. A file padded
  // to the end of the run would then clearly break the upper bound on `seconds` below.
  EXPECT_LT(lastToneCalled, 30.0);

  std::ifstream in(m_dir / "out" / "audio.wav", std::ios::binary);
  const std::vector<char> wav((std::istreambuf_iterator<char>(in)), {});
  // A 44-byte header and more than one 16-bit sample, so the size minus 44 cannot wrap and the
  // last two bytes are sound data.
  ASSERT_GT(wav.size(), 46U);
  // Two bytes a sample at 48,000 samples a second in one channel: 96,000 bytes after the header
  // are one second.
  const double seconds = static_cast<double>(wav.size() - 44) / 2 / 48'000;
  // The last tone sounds once the ones queued before it have played: a few of the tunes' short notes.
  EXPECT_GT(seconds, lastToneCalled);
  EXPECT_LT(seconds, lastToneCalled + 0.2);
  EXPECT_TRUE(wav[wav.size() - 2] != 0 || wav[wav.size() - 1] != 0) << "the file ends in the tone, not in silence";
}

TEST_F(ZefPilot, SnapsAreWrittenAtTheirMoment) {
  const Result r = Zef("--script " + Script("idle\nsnap menu\ntext 0\nkey Enter\n").string() + " --out " +
                       (m_dir / "out").string());
  EXPECT_EQ(r.status, 0) << r.output;
  // The run goes on to the farewell screen, so finding the menu's title shows that the snap kept
  // the screen of its moment and not the last one.
  EXPECT_NE(testing::ReadFile(m_dir / "out" / "menu.json").find("|-0-| ZEF Pilot |-0-|"), std::string::npos);
  EXPECT_TRUE(fs::exists(m_dir / "out" / "menu.png"));
}

TEST_F(ZefPilot, ABadScriptLineIsStatusTwoWithItsNumber) {
  const Result r = Zef("--script " + Script("idle\n# fine\nkey Nope\n").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("keys.zs:3: no such key: Nope"), std::string::npos) << r.output;
  // Each script is wrong in another way: an unknown word, a wait without a number, an x0 after a
  // key, a snap name that leads out of the folder, and a start that comes after another step.
  for (const char* bad : {"frobnicate\n", "wait soon\n", "key a x0\n", "snap ../escape\n", "idle\nstart 12:00:00.00\n"}) {
    EXPECT_EQ(Zef("--script " + Script(bad).string()).status, 2) << bad;
  }
}

TEST_F(ZefPilot, AScriptThatEndsWhileTheProgramWaitsIsStatusThree) {
  const Result r = Zef("--script " + Script("idle\n").string());
  // The menu still wants a key when the script is over. The run must stop with a status of its own
  // instead of waiting for input that cannot come.
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.output.find("waiting for a key and the script has ended"), std::string::npos) << r.output;
}

TEST_F(ZefPilot, RunningOutOfMachineTimeIsStatusFour) {
  // The instructions wait for a key with no limit, so a long wait in the script runs into --max-time.
  const Result r = Zef("--script " + Script("idle\ntext 2\nkey Enter\nwait 100\nkey Enter\n").string() +
                       " --max-time 10");
  // The wait of 100 cannot pass within a limit of 10, so the last Enter is not reached. Status 4
  // tells this from a script that has ended, which is 3.
  EXPECT_EQ(r.status, 4) << r.output;
}

TEST_F(ZefPilot, BadOptionsAreStatusTwoAndHelpIsClear) {
  EXPECT_EQ(Zef("--frobnicate").status, 2);
  EXPECT_EQ(Zef("--speed 0").status, 2);
  EXPECT_EQ(Zef("--script").status, 2);
  // A script that cannot be opened shares its status with a malformed one.
  EXPECT_EQ(Zef("--script " + (m_dir / "missing.zs").string()).status, 2);
  const Result help = Zef("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
  EXPECT_EQ(Zef("--version").output.rfind("zefpilot ", 0), 0U);
}

TEST_F(ZefPilot, AHundredThousandWrongMenuEntriesRunInBoundedMemory) {
  // Each wrong number shows the menu afresh, as a nested call would; the stack must not grow.
  std::string script;
  for (int i = 0; i < 100'000; ++i) script += "idle\nkey 7\nkey Enter\n";
  script += "idle\nkey 0\nkey Enter\n";
  const std::string path = Script(script).string();
  // Started directly rather than through Zef, because wait4 reports the resources of exactly the
  // child it waits for.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // If execl fails, the child must leave at once with _exit; otherwise a second copy of the test
  // program would go on running the tests. Its 127 then fails the status check below.
  if (child == 0) {
    ::execl(m_binary.c_str(), m_binary.c_str(), "--script", path.c_str(), "--max-time", "1000000", nullptr);
    ::_exit(127);
  }
  int raw = 0;
  rusage usage{};
  ASSERT_EQ(::wait4(child, &raw, 0, &usage), child);
  // False when a signal killed the child, which is how an overflowing stack would end it.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
#if !defined(__SANITIZE_ADDRESS__)
  // Linux gives ru_maxrss in KiB, so the limit is 50 MiB. AddressSanitizer's own bookkeeping adds
  // to the memory, so its builds skip the check.
  EXPECT_LT(usage.ru_maxrss, 50 * 1024) << "peak resident memory in KiB";
#endif
}

TEST(CommandLine, StartTimeAndSpeed) {
  const auto line = ParseCommandLine({"--script", "k", "--start-time", "23:59:59.99", "--speed", "2.5"});
  ASSERT_TRUE(line) << line.Error();
  // 23:59:59 is 86,399 s, and .99 adds 990,000 microseconds: 86,399,990,000 in all. That exceeds
  // 32 bits, hence the LL.
  EXPECT_EQ(line->startTimeOfDay, ((23LL * 60 + 59) * 60 + 59) * 1'000'000 + 990'000);
  // 2.5 has an exact binary form, so the doubles can be compared with ==.
  EXPECT_EQ(line->speed, 2.5);
}

TEST(CommandLine, EachMistakeSaysWhatTheOptionNeeds) {
  constexpr const char* kOneOfThem =
      "--script, --replay, --share, --hall-of-fame, --send and --challenge each say what to do: give one of them";
  // Rows are whole command lines with the exact message expected. Where two options clash, the
  // others they need are present, as --server is beside --send and --challenge, so that only the
  // clash is left to report.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--start-time", "25:00:00.00"}, "--start-time needs a time of day as HH:MM:SS.hh, not '25:00:00.00'"},
      {{"--out", "d"}, "--out needs --script or --replay: the window writes no files"},
      {{"--script", "a", "--replay", "b"}, kOneOfThem},
      {{"--share", "a", "--replay", "b"}, kOneOfThem},
      {{"--send", "a", "--challenge", "--server", "http://h/"}, kOneOfThem},
      {{"--send", "a"}, "--send and --challenge need --server: the hall of fame's address"},
      {{"--server", "http://h/"}, "--server goes with --send or --challenge"},
      {{"--send", "a", "--server", "ftp://h/"},
       "--server needs the hall of fame's address, http://... or https://..., not 'ftp://h/'"},
      {{"--challenge", "--server", "http://h/", "--start-time", "10:00:00.00"},
       "--challenge starts at the flight of the day's time; it takes no --start-time"},
      {{"--replay", "a", "--record", "b"}, "--record is for the player's runs; a replay is a recording already"},
      {{"--page", "https://example.net/"}, "--page goes with --share or --hall-of-fame, which print links to the page"},
      {{"--import", "hall.txt"},
       "--import goes with --hall-of-fame: zefpilot --hall-of-fame --import FILE merges a hall into it"},
      {{"--share", "a", "--page", "https://example.net/#top"},
       "--page needs a web address without a fragment, not 'https://example.net/#top'"},
      {{"--speed", "0.001"}, "--speed needs a number from 0.01 to 1000, not '0.001'"},
      {{"--volume", "101"}, "--volume needs a number from 0 to 100, not '101'"},
      {{"--script"}, "--script needs a value"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
  };
  for (const auto& c : cases) {
    const auto line = ParseCommandLine(c.args);
    // A row that is wrongly accepted ends the test here, with its message to tell which one; a
    // mere difference in wording below lets the remaining rows run.
    ASSERT_FALSE(line) << c.message;
    EXPECT_EQ(line.Error(), c.message);
  }
}

}  // namespace
}  // namespace zef
