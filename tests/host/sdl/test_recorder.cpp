/*
 * Records key presses, releases and speed changes into a string stream and checks the session text
 * that results. One test compares the text itself; others give it to ParseScript and compare the
 * commands with what was recorded, so the writer and the reader must agree on names, times and
 * speeds. The recorder gets its start time and speed when it is made, and the calls after that go
 * in order of time.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "console/pc_keys.h"
#include "host/headless/script.h"
#include "host/sdl/recorder.h"

namespace zef {
namespace {

TEST(Recorder, WritesTheStartTheSpeedAndEachKeyAtItsTime) {
  std::ostringstream out;
  Recorder recorder(out, ((13LL * 60 + 5) * 60 + 9) * 1'000'000 + 470'000, 1.25);
  recorder.Key(1'234'567, true, "a");
  recorder.Key(1'300'000, false, "a");
  // Same time as the release before it, so no second "at" line is written. The last argument ends
  // up as a comment behind the key.
  recorder.Key(1'300'000, true, "Shift", "CapsLock");
  EXPECT_EQ(out.str(),
            "# A ZEF Pilot session; replay it with: zefpilot --script FILE --out DIR\n"
            "start 13:05:09.47\n"
            "speed 1.25\n"
            "at 1.234567\n"
            "down a\n"
            "at 1.300000\n"
            "up a\n"
            "down Shift  # CapsLock\n");
}

TEST(Recorder, WhatItWritesReadsBackAsTheSameKeysAtTheSameTimes) {
  std::ostringstream out;
  Recorder recorder(out, 0, 0.1 + 0.2);  // a speed with no short decimal form
  // The names include "#", which also begins a comment in a script, so as a key it must be read as
  // a name.
  const std::vector<std::string> names = {"a", "Z", "#", "Space", "Enter", "Ctrl+c", "Alt+x", "Kp8", "Shift",
                                          "\xC3\xA9", ",", "\""};
  Micros t = 0;
  for (const std::string& name : names) {
    // Each key takes 103'743 microseconds: the first goes down at 91'743 and up at 103'743, the
    // second goes down at 195'486.
    recorder.Key(t += 91'743, true, name);
    recorder.Key(t += 12'000, false, name);
  }
  // Must add no command, or the count of keys at the end would be wrong.
  recorder.Comment("the program ended");
  const Result<Script> script = ParseScript(out.str(), "recording");
  ASSERT_TRUE(script) << script.Error() << "\n" << out.str();
  EXPECT_EQ(script->speed, 0.1 + 0.2);
  EXPECT_EQ(script->startTimeOfDay, 0);
  // Counts presses and releases together: k / 2 is the name, and an odd k is its release.
  std::size_t k = 0;
  Micros at = 0;
  for (const ScriptCommand& command : script->commands) {
    if (command.kind == ScriptCommand::Kind::At) {
      at = command.micros;
      continue;
    }
    ASSERT_LT(k / 2, names.size());
    const std::optional<KeyStroke> stroke = KeyStrokeByName(names[k / 2]);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(command.kind, k % 2 == 0 ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Release);
    EXPECT_EQ(command.key, stroke->key) << names[k / 2];
    if (k % 2 == 0) {
      EXPECT_EQ(command.Bytes(), stroke->bytes) << names[k / 2];
    }
    EXPECT_EQ(at, static_cast<Micros>(k / 2) * 103'743 + (k % 2 == 1 ? 103'743 : 91'743)) << names[k / 2];
    ++k;
  }
  EXPECT_EQ(k, names.size() * 2);
}

TEST(Recorder, ASpeedChangeReadsBackAtItsMoment) {
  std::ostringstream out;
  Recorder recorder(out, 0, 1);
  recorder.Key(1'000, true, "a");
  recorder.Speed(2'000, 1.5);
  recorder.Key(3'000, false, "a");
  const Result<Script> script = ParseScript(out.str(), "recording");
  ASSERT_TRUE(script) << script.Error();
  // The speed at the top stays the starting one; the change is a command of its own, behind its
  // "at".
  EXPECT_EQ(script->speed, 1);
  std::vector<ScriptCommand::Kind> kinds;
  for (const ScriptCommand& c : script->commands) kinds.push_back(c.kind);
  using K = ScriptCommand::Kind;
  EXPECT_EQ(kinds, (std::vector<K>{K::At, K::Press, K::At, K::Speed, K::At, K::Release}));
  EXPECT_EQ(script->commands[3].speed, 1.5);
}

TEST(Recorder, TimesOfDayAndSecondsInTheScriptsForm) {
  EXPECT_EQ(TimeOfDayText(0), "00:00:00.00");
  EXPECT_EQ(TimeOfDayText(((23LL * 60 + 59) * 60 + 59) * 1'000'000 + 990'000), "23:59:59.99");
  EXPECT_EQ(SecondsText(0), "0.000000");
  EXPECT_EQ(SecondsText(12'000'001), "12.000001");
}

}  // namespace
}  // namespace zef
