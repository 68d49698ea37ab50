// How the game feels at speed 1, measured in machine time: the zoom of the title, the fall of an
// asteroid, a missed shot, a flash of the crash line and a move. Machine time is exact, so these
// hold to the microsecond on any machine.
#include <gtest/gtest.h>

#include "flight/crash.h"
#include "flight/fighter.h"
#include "flight/lasers.h"
#include "flight/main_loop.h"
#include "flight/title_sequence.h"
#include "support/headless_run.h"
#include "support/trace_ops.h"

namespace zef {
namespace {

using testing::HeadlessRun;
using testing::ReadTrace;
using testing::TracedOp;

double Seconds(Micros t) { return static_cast<double>(t) / 1e6; }

struct Field {
  explicit Field(const std::string& script = "", Micros maxTime = 600LL * 1'000'000) : run(script, maxTime) {
    run.Run([](Console& c) { c.SetScreenMode(ScreenMode::Graphics320x200); });
  }
  HeadlessRun run;
  PilotRecord pilot{0, "Maverick"};
  FlightState flight{pilot.Score, pilot.PilotName};
};

TEST(Feel, TheTitleZoomTakesTwoAndAHalfToFourSeconds) {
  HeadlessRun run("");
  const Micros start = run.console().Now();
  run.Run(RunTitleSequence);
  const double seconds = Seconds(run.console().Now() - start);
  RecordProperty("title_seconds", std::to_string(seconds));
  EXPECT_GE(seconds, 2.5);
  EXPECT_LE(seconds, 4.0);
}

TEST(Feel, AnAsteroidFallsFromRow37ToTheLowerLimitInFourToSixSeconds) {
  // Over several start times: the fall is a random walk of passes, so take the mean and the extremes.
  double total = 0;
  double fastest = 1e9, slowest = 0;
  const int kFalls = 8;
  for (int n = 0; n < kFalls; ++n) {
    Field field("", 20LL * 1'000'000);
    field.flight.Fighter = {280, 100, 5};
    field.flight.Asteroid = {40, 37, 4};
    field.run.Run([&](Console& c) {
      for (int i = 0; i < n * 7; ++i) c.Random();  // a different stream for each fall
      c.DrawCircle(40, 37, 4, 14);
      RunMainLoop(c, field.flight);
    });
    Micros start = 0, respawn = 0;
    for (const TracedOp& op : ReadTrace(field.run.TraceLines())) {
      if (start == 0 && op.op == "ReadKeyNoWait") start = op.t;
      if (start != 0 && op.op == "SeedRandomFromClock") {
        respawn = op.t;
        break;
      }
    }
    ASSERT_GT(respawn, start);
    const double seconds = Seconds(respawn - start);
    total += seconds;
    fastest = std::min(fastest, seconds);
    slowest = std::max(slowest, seconds);
  }
  RecordProperty("fall_seconds", std::to_string(total / kFalls));
  EXPECT_GE(total / kFalls, 4.0);
  EXPECT_LE(total / kFalls, 6.0);
  EXPECT_GE(fastest, 3.0);
  EXPECT_LE(slowest, 7.5);
}

TEST(Feel, AMissedShotFromRow160TakesAThirdToAHalfOfASecond) {
  Field field;
  field.flight.Fighter = {160, 160, 5};
  field.flight.Asteroid = {40, 37, 4};
  const Micros start = field.run.console().Now();
  field.run.Run([&](Console& c) {
    FireLasers(c, field.flight.Fighter, field.flight.Score, field.flight.Asteroid, field.flight.PilotName);
  });
  const double seconds = Seconds(field.run.console().Now() - start);
  RecordProperty("shot_seconds", std::to_string(seconds));
  EXPECT_GE(seconds, 0.3);
  EXPECT_LE(seconds, 0.6);
}

TEST(Feel, OneFlashOfTheCrashLineTakesFourToEightTenthsOfASecond) {
  Field field("key a\nkey a\nwait 3\nkey Space\n");
  field.run.Run([&](Console& c) { RunCrashSequence(c, {160, 160, 5}, 0, "Maverick"); });
  std::vector<Micros> redLines;
  for (const TracedOp& op : ReadTrace(field.run.TraceLines())) {
    if (op.op == "SetColor" && op.args.at(0) == "4") redLines.push_back(op.t);
  }
  ASSERT_GE(redLines.size(), 2U);
  const double seconds = Seconds(redLines[1] - redLines[0]);
  RecordProperty("flash_seconds", std::to_string(seconds));
  EXPECT_GE(seconds, 0.4);
  EXPECT_LE(seconds, 0.8);
}

TEST(Feel, AMoveIsRedrawnWellWithinOneFrameOfTheMonitor) {
  Field field;
  field.flight.Fighter = {160, 160, 5};
  const Micros start = field.run.console().Now();
  field.run.Run([&](Console& c) { MoveLeft(c, field.flight.Fighter, field.flight.PilotName, 0); });
  const double seconds = Seconds(field.run.console().Now() - start);
  RecordProperty("move_seconds", std::to_string(seconds));
  EXPECT_LT(seconds, 1.0 / 70);  // a VGA frame
}

}  // namespace
}  // namespace zef
