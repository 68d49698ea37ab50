#include <gtest/gtest.h>

#include <string>

#include "flight_fixture.h"

namespace zef {
namespace {

using testing::CallsOf;
using testing::CrashRan;
using testing::Trace;
using testing::TracedCall;

// Sign in, climb to row 37 where most asteroids are placed, fire a few shots, and wait there for one
// to land on the fighter. A space every few seconds fires again meanwhile, ends the crash's flashing
// and then leads through the debriefing and the credits.
std::string FlightScript() {
  std::string script =
      "text 1\nkey Enter\n"
      "idle\n"
      "text Maverick\nkey Enter\n"
      "text Red Five\nkey Enter\n"
      "wait 0.5\n"
      "key Up x13\nwait 1\n"
      "key Down\nkey Left\nkey Right\nwait 1\n"
      "key Space x3\nwait 2\n";
  for (int i = 0; i < 150; ++i) script += "wait 4\nkey Space\n";
  return script;
}

TEST(WholeFlight, SignInMovesShotsAndACrashEndWithStatusZero) {
  testing::ProgramRun program = testing::RunWholeProgram(FlightScript());
  EXPECT_EQ(program.status, 0) << program.run->endMessage();
  const auto calls = Trace(*program.run);

  const auto inputs = CallsOf(calls, "InputLine");
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].ret, "Maverick");
  EXPECT_EQ(inputs[1].ret, "Red Five");
  int shots = 0;
  for (const TracedCall& tone : CallsOf(calls, "PlayTone")) shots += tone.Number(0) == 800 ? 1 : 0;
  EXPECT_GE(shots, 3);
  EXPECT_TRUE(CrashRan(calls));
}

}  // namespace
}  // namespace zef
