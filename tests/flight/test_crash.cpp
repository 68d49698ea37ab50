/*
 * Checks the crash sequence as one ordered list of text events. The trace of a run is turned into
 * strings and compared whole with a list built from the fighter's place, so a missing, extra or
 * swapped tone, ring or pause fails the test. The keys scripted for the run decide how often the
 * death line flashes before the final wait.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "flight/crash.h"
#include "flight_fixture.h"

namespace zef {
namespace {

using testing::Field;
using testing::Trace;
using testing::TracedCall;

constexpr char kDeathLine[] = "           Y O U   D I E!";

// Two decimals for the radius absorb float rounding: 3.1999998 and 3.2 both give r3.20.
std::string Ring(double x, double y, double r, int colour) {
  char text[64];
  std::snprintf(text, sizeof text, "ring %g,%g r%.2f c%d", x, y, r, colour);
  return text;
}

// What the crash did, up to its one-second wait, as a list of readable events.
std::vector<std::string> Events(const std::vector<TracedCall>& calls) {
  std::vector<std::string> events;
  for (const TracedCall& call : calls) {
    if (call.op == "PlayTone") {
      events.push_back("tone " + call.args[0] + " for " + call.args[1]);
    } else if (call.op == "DrawCircle") {
      events.push_back(Ring(call.Number(0), call.Number(1), call.Number(2), static_cast<int>(call.Number(3))));
    } else if (call.op == "CountingPause") {
      events.push_back("pause " + call.args[0]);
    } else if (call.op == "ReadKeyNoWait") {
      // The key is the call's result, so it comes from ret and not from the arguments.
      events.push_back("key " + call.ret);
    } else if (call.op == "SetColor") {
      events.push_back("colour " + call.args[0]);
    } else if (call.op == "LocateCursor") {
      events.push_back("at " + call.args[0] + "," + call.args[1]);
    } else if (call.op == "PrintLine") {
      events.push_back("line " + call.args[0]);
    } else if (call.op == "WaitKeyOrSeconds") {
      events.push_back("wait " + call.args[0]);
      break;
    }
  }
  return events;
}

// The rings and tones of the fourteen steps for a fighter at (x, y).
std::vector<std::string> RingsAndTones(double x, double y) {
  std::vector<std::string> events;
  auto sweep = [&](bool growing, double dx, double dy, int colour) {
    // Steps of 37.5 with halves rounded to the even number: 87.5 gives 88, but 162.5 gives 162.
    const int growingTones[] = {50, 88, 125, 162, 200, 238};
    const int shrinkingTones[] = {250, 212, 175, 138, 100, 62};
    for (int i = 0; i < 6; ++i) {
      events.push_back("tone " + std::to_string(growing ? growingTones[i] : shrinkingTones[i]) + " for 0.2");
      // Growing radii run from 2 to 9.5 and shrinking ones from 10 to 2.5, so the two directions
      // share no radius.
      events.push_back(Ring(x + dx, y + dy, growing ? 2 + 1.5 * i : 10 - 1.5 * i, colour));
    }
  };
  sweep(true, 3, 3, 40);
  events.push_back("pause 50");
  sweep(false, -4, -1, 0);
  events.push_back("pause 150");
  sweep(true, 3, 3, 39);
  sweep(false, 3, 3, 0);
  sweep(true, 7, -3, 40);
  sweep(true, 7, -3, 40);
  events.push_back("pause 50");
  sweep(false, -9, 1, 0);
  events.push_back("pause 50");
  sweep(false, -9, 1, 0);
  // The blast grows from radius 1 to 21.9 with no pauses; the collapse below shrinks from 22 to
  // 1.1 and pauses after each ring.
  for (int i = 0; i < 20; ++i) {
    events.push_back("tone " + std::to_string(200 - 5 * i) + " for 0.2");
    events.push_back(Ring(x, y, 1 + 1.1 * i, 41));
  }
  for (int i = 0; i < 20; ++i) {
    events.push_back("tone " + std::to_string(150 - 5 * i) + " for 0.2");
    events.push_back(Ring(x, y, 22 - 1.1 * i, 0));
    events.push_back("pause 100");
  }
  return events;
}

std::vector<std::string> FlashCycle(const std::string& key) {
  std::vector<std::string> cycle = {"key " + key};
  const std::string line = std::string("line ") + kDeathLine;
  for (const char* colour : {"4", "0", "40"}) {
    cycle.insert(cycle.end(), {"at 12,1", std::string("colour ") + colour, line});
    // Compared through std::string, as == on two char pointers would compare addresses and not
    // text.
    cycle.push_back(std::string("pause ") + (colour == std::string("0") ? "300" : "250"));
  }
  return cycle;
}

std::vector<std::string> Crash(const std::string& script, const Ship& fighter) {
  Field field(script);
  // A status of -1 would mean that the sequence returned instead of ending the program. ASSERT_NE
  // can't be used here, since it needs a function returning void.
  EXPECT_NE(field.Fly([&](Console& console) { RunCrashSequence(console, fighter, 650, "Ace"); }), -1);
  return Events(Trace(field.run));
}

TEST(RunCrashSequence, ASpaceQueuedDuringTheRingsEndsTheFlashingBeforeTheMessageShows) {
  // 88 rings with a tone each make 176 events; 4 pauses between sweeps and 20 in the collapse
  // bring them to 200.
  std::vector<std::string> expected = RingsAndTones(100, 120);
  // 8 sweeps of 6 rings, then the blast's 20 and the collapse's 20.
  ASSERT_EQ(expected.size(), 2 * (8 * 6 + 20 + 20) + 4 + 20);
  expected.insert(expected.end(), {"key [32]", "wait 1"});
  EXPECT_EQ(Crash("key Space\n", {100, 120, 5}), expected);
}

TEST(RunCrashSequence, EveryOtherWaitingKeyCostsOneWholeFlash) {
  std::vector<std::string> expected = RingsAndTones(250, 183);
  // Each pass of the flashing reads one key, so two other keys ahead of the space give two full
  // cycles.
  for (const char* key : {"[97]", "[0,72]"}) {
    const std::vector<std::string> cycle = FlashCycle(key);
    expected.insert(expected.end(), cycle.begin(), cycle.end());
  }
  expected.insert(expected.end(), {"key [32]", "wait 1"});
  EXPECT_EQ(Crash("key a\nkey Up\nkey Space\n", {250, 183, 5}), expected);
}

}  // namespace
}  // namespace zef
