/*
 * Checks how a program's end is turned into a status and a message. RunToEnd runs a function on
 * the console of a headless run and hands back the end, whether the function returns, faults or is
 * stopped by the host. The statuses for these are 0, 1 and 3.
 */
#include <gtest/gtest.h>

#include "console/program_end.h"
#include "support/headless_run.h"

namespace zef {
namespace {

TEST(RunToEnd, AProgramThatRunsOffItsEndEndsAsEndProgramEndsIt) {
  testing::HeadlessRun run("");
  const ProgramEnd end =
      RunToEnd(run.console(), [](Console& console) { console.SetScreenMode(ScreenMode::Graphics320x200); });
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.message, "");
  EXPECT_EQ(run.screen().mode, ScreenMode::Text80x25);
  // Stops the test here if the trace is empty, since back() on an empty list is undefined.
  ASSERT_FALSE(run.TraceLines().empty());
  EXPECT_NE(run.TraceLines().back().find("\"op\":\"EndProgram\""), std::string::npos) << run.TraceLines().back();
}

TEST(RunToEnd, GivesTheEndOfAFaultAndOfTheHost) {
  testing::HeadlessRun faulty("wait 0.5\nkey a\n");  // the key that the fault's message waits for
  const ProgramEnd fault = RunToEnd(faulty.console(), [](Console& console) { console.LocateCursor(0, 1); });
  EXPECT_EQ(fault.status, 1);
  EXPECT_EQ(fault.message, "Illegal function call in LocateCursor");

  testing::HeadlessRun waiting("");
  const ProgramEnd stopped = RunToEnd(waiting.console(), [](Console& console) { console.WaitKeyOrSeconds(0); });
  EXPECT_EQ(stopped.status, 3);
  EXPECT_EQ(stopped.message, "the program is waiting for a key and the script has ended");
}

}  // namespace
}  // namespace zef
