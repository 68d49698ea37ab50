// Writing recordings: what the window's keys become in the script format, and that it replays them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "host/script/reader.h"
#include "host/script/recorder.h"

namespace zef {
namespace {

// Every name a script can press a key by: each character, each named key alone and with a modifier,
// Ctrl and Alt with each letter and digit. Those that KeyStrokeByName refuses are left out.
std::vector<std::string> EveryKeyName() {
  std::vector<std::string> names;
  for (int byte = 0; byte < 256; ++byte) names.push_back(Cp437ToUtf8(std::string(1, static_cast<char>(byte))));
  for (const NamedKey& named : NamedKeys()) {
    for (const char* modifier : {"", "Shift+", "Ctrl+", "Alt+"}) names.push_back(modifier + std::string(named.name));
  }
  for (const char* modifier : {"Shift+", "Ctrl+", "Alt+"}) {
    for (const char c : std::string_view("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
      names.push_back(modifier + std::string(1, c));
    }
  }
  // With the refused names gone, the tests below may dereference KeyStrokeByName for each name
  // left without checking it.
  std::erase_if(names, [](const std::string& name) { return !KeyStrokeByName(name); });
  return names;
}

TEST(Recorder, WritesTheStartTheSpeedAndEachKeyAtItsTime) {
  StringSink out;
  // 13:05:09.47 as microseconds since midnight, 47'109'470'000. The LL keeps the product in 64
  // bits, since it would overflow a 32-bit int.
  Recorder recorder({&out}, ((13LL * 60 + 5) * 60 + 9) * 1'000'000 + 470'000, 1.25);
  recorder.Press(1'234'567, 0x1E, "a");
  recorder.Release(1'300'000, 0x1E);
  // This press shares its time with the release before it, so one "at" line serves both. It queues
  // no bytes, and its note ends up as a comment behind the key's name.
  recorder.Press(1'300'000, 0x2A, "", "CapsLock");
  // The length is given because the bytes begin with a NUL, at which a plain C string would end.
  recorder.Press(1'400'000, 0xE04B, std::string("\0K", 2));
  EXPECT_EQ(out.Text(),
            "# A ZEF Pilot session; replay it with: zefpilot --script FILE --out DIR\n"
            "start 13:05:09.47\n"
            "speed 1.25\n"
            "at 1.234567\n"
            "down a\n"
            "at 1.300000\n"
            "up a\n"
            "down Shift  # CapsLock\n"
            "at 1.400000\n"
            "down Left\n");
}

TEST(Recorder, EveryPressAScriptCanMakeHasANameThatReadsBackAsIt) {
  const std::vector<std::string> names = EveryKeyName();
  // Guards against a list that the filter has nearly emptied, with which the loop would pass while
  // checking little.
  EXPECT_GT(names.size(), 400U);
  for (const std::string& name : names) {
    const InputEvent stroke = *KeyStrokeByName(name);
    // The name written may differ from the name read, so the test compares key and bytes after a
    // second reading, not the names themselves.
    const std::optional<std::string> written = ScriptKeyName(stroke.key, stroke.bytes);
    ASSERT_TRUE(written) << name;
    const std::optional<InputEvent> read = KeyStrokeByName(*written);
    ASSERT_TRUE(read) << name << " written as " << *written;
    EXPECT_EQ(read->key, stroke.key) << name << " written as " << *written;
    EXPECT_EQ(read->bytes, stroke.bytes) << name << " written as " << *written;
  }
}

TEST(Recorder, ARecordingReadsBackAsTheSameKeysAtTheSameTimes) {
  StringSink out;
  Recorder recorder({&out}, 0, 0.1 + 0.2);  // a speed with no short decimal form
  const std::vector<std::string> names = EveryKeyName();
  Micros t = 0;
  for (const std::string& name : names) {
    const InputEvent stroke = *KeyStrokeByName(name);
    // A press comes 91'743 after the last release and its release 12'000 later, so each name takes
    // 103'743 microseconds.
    recorder.Press(t += 91'743, stroke.key, stroke.bytes);
    recorder.Release(t += 12'000, stroke.key);
  }
  recorder.Comment("the program ended");
  const Result<Script> script = ParseScript(out.Text(), "recording");
  ASSERT_TRUE(script) << script.Error() << "\n" << out.Text();
  // Compared exactly: the speed must be written with enough digits to read back as the same
  // double, not as 0.3.
  EXPECT_EQ(script->speed, 0.1 + 0.2);
  EXPECT_EQ(script->startTimeOfDay, 0);
  // Counts presses and releases but not "at" lines: k / 2 is the index of the name, an even k its
  // press and an odd k its release.
  std::size_t k = 0;
  Micros at = 0;
  for (const ScriptCommand& command : script->commands) {
    if (command.kind == ScriptCommand::Kind::At) {
      at = command.micros;
      continue;
    }
    ASSERT_LT(k / 2, names.size());
    const InputEvent stroke = *KeyStrokeByName(names[k / 2]);
    EXPECT_EQ(command.kind, k % 2 == 0 ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Release);
    EXPECT_EQ(command.key, stroke.key) << names[k / 2];
    if (k % 2 == 0) {
      EXPECT_EQ(command.Bytes(), stroke.bytes) << names[k / 2];
    }
    // For k = 3, the release of the second name, this is 103'743 + 103'743 = 207'486. Its press, k
    // = 2, is due at 103'743 + 91'743 = 195'486.
    EXPECT_EQ(at, static_cast<Micros>(k / 2) * 103'743 + (k % 2 == 1 ? 103'743 : 91'743)) << names[k / 2];
    ++k;
  }
  // Catches a recording that stops early, which the loop alone would accept. The closing comment
  // adds no command to the count.
  EXPECT_EQ(k, names.size() * 2);
}

TEST(Recorder, AKeyGoesUpByTheNameItWentDownBy) {
  StringSink out;
  Recorder recorder({&out}, 0, 1);
  // Two characters of no PC key, held at once.
  recorder.Press(1'000, 0, "\x82");
  recorder.Press(1'000, 0, "\x85");
  // Both releases carry only key 0, so the recorder has to remember the names that went down to
  // write an "up" line for each.
  recorder.Release(2'000, 0);
  recorder.Release(3'000, 0);
  const std::string text = out.Text();
  EXPECT_NE(text.find("down \xC3\xA9\ndown \xC3\xA0\n"), std::string::npos) << text;
  // Only the presence of two "up" lines is checked, not which of the two characters is let go
  // first.
  const std::size_t first = text.find("up ");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("up ", first + 1), std::string::npos) << text;
}

TEST(Recorder, APressNoScriptNamesIsACommentAndSoIsNotReleased) {
  StringSink out;
  Recorder recorder({&out}, 0, 1);
  recorder.Press(1'000, 0x7777, "zz");
  recorder.Release(2'000, 0x7777);
  // The 8 skips "speed 1\n" itself. What follows must be the comment alone: no "at" line, and
  // nothing for the release. The key number is written in hexadecimal.
  EXPECT_EQ(out.Text().substr(out.Text().find("speed 1\n") + 8),
            "# a press that no script names: key 7777 queueing 2 bytes\n");
  const Result<Script> script = ParseScript(out.Text(), "recording");
  ASSERT_TRUE(script) << script.Error();
  EXPECT_TRUE(script->commands.empty());
}

TEST(Recorder, ASpeedChangeReadsBackAtItsMoment) {
  StringSink out;
  Recorder recorder({&out}, 0, 1);
  recorder.Press(1'000, 0x1E, "a");
  recorder.Speed(2'000, 1.5);
  recorder.Release(3'000, 0x1E);
  const Result<Script> script = ParseScript(out.Text(), "recording");
  ASSERT_TRUE(script) << script.Error();
  // The script's own speed stays the one it started with; the change is a command of its own,
  // carrying the new speed.
  EXPECT_EQ(script->speed, 1);
  std::vector<ScriptCommand::Kind> kinds;
  for (const ScriptCommand& c : script->commands) kinds.push_back(c.kind);
  using K = ScriptCommand::Kind;
  // The three events have different times, so each gets its own At, which puts the Speed command
  // at index 3.
  EXPECT_EQ(kinds, (std::vector<K>{K::At, K::Press, K::At, K::Speed, K::At, K::Release}));
  EXPECT_EQ(script->commands[3].speed, 1.5);
}

TEST(Recorder, WritesToEveryStreamAtOnce) {
  StringSink one, two;
  Recorder recorder({&one, &two}, 0, 1);
  recorder.Record({InputEvent::Kind::KeyPress, 1'000, 0x1E, "a", 1.0});
  recorder.Record({InputEvent::Kind::Quit, 2'000, 0, {}, 1.0});
  recorder.Record({InputEvent::Kind::KeyRelease, 3'000, 0x1E, {}, 1.0});
  EXPECT_EQ(one.Text(), two.Text());
  // The quit at 2'000 leaves no trace, not even an "at" line, between the press and the release.
  EXPECT_NE(one.Text().find("at 0.001000\ndown a\nat 0.003000\nup a\n"), std::string::npos) << one.Text();
}

TEST(RecordedEnd, IsTheLastEndTheRecordingStates) {
  StringSink out;
  Recorder recorder({&out}, 0, 1);
  recorder.Press(1'000, 0x1E, "a");
  // A recording that states no end, such as one still being written, gives no value rather than a
  // zero time.
  EXPECT_EQ(RecordedEnd(out.Text()), std::nullopt);
  recorder.End({12'345'678, 0});
  recorder.Comment("its last screen, as --out writes it:");
  EXPECT_NE(out.Text().find("# the program ended at 12.345678 with status 0\n"), std::string::npos) << out.Text();
  // The comment written after the end does not hide it.
  EXPECT_EQ(RecordedEnd(out.Text()), (RunEnd{12'345'678, 0}));
  // The form of earlier recordings, with the screen's words after the status, and Windows line ends.
  EXPECT_EQ(RecordedEnd("# the program ended at 3.000001 with status 1; its last screen, as --out writes it:\r\n"),
            (RunEnd{3'000'001, 1}));
  // Refused in turn: a time without its six decimals, a missing status, a status of 256, and a
  // line that tells of the window closing instead of the program ending.
  for (const char* none :
       {"# the program ended at 3.5 with status 0\n", "# the program ended at 3.000000 with status\n",
        "# the program ended at 3.000000 with status 256\n", "# the window was closed at 3.000000\n"}) {
    EXPECT_EQ(RecordedEnd(none), std::nullopt) << none;
  }
}

TEST(RecordedEnd, AReplayThatEndsOtherwiseSaysHow) {
  EXPECT_TRUE(CheckEnd({5'000'000, 0}, {5'000'000, 0}));
  const struct {
    RunEnd replayed;
    const char* message;
  } cases[] = {
      {{5'000'001, 0}, "the replay ended at 5.000001 with status 0, the recording at 5.000000 with status 0"},
      {{5'000'000, 3}, "the replay ended at 5.000000 with status 3, the recording at 5.000000 with status 0"},
  };
  for (const auto& c : cases) {
    // The recorded end goes first and the replayed one second; swapped, the message would name
    // them the wrong way round. A difference of one microsecond is enough to fail.
    const Result<void> same = CheckEnd({5'000'000, 0}, c.replayed);
    ASSERT_FALSE(same) << c.message;
    EXPECT_EQ(same.Error(), c.message);
  }
}

}  // namespace
}  // namespace zef
