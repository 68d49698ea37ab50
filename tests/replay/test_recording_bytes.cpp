// The compact form of a recording in a replay link: its bytes exactly, what it refuses to write, and
// what it refuses to read.
#include <gtest/gtest.h>

#include <initializer_list>

#include "replay/recording_bytes.h"

namespace zef {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// 12:00:00.00 (4 320 000 hundredths), speed 1, and a table of the one name "Left".
const std::string kHeader = Bytes({0x80, 0xD6, 0x87, 0x02, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1, 4}) + "Left";

Script Parsed(const std::string& text) {
  Result<Script> script = ParseScript(text, "recording");
  EXPECT_TRUE(script) << script.Error();
  return script ? std::move(*script) : Script{};
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string bytes;
  for (const std::string& part : parts) bytes += part;
  return bytes;
}

TEST(RecordingBytes, AreTheStartTheSpeedTheNamesAndEachColumn) {
  const Result<std::vector<std::string>> parts = RecordingBytes(
      Parsed("start 12:00:00.00\nspeed 1\nat 0.500000\ndown Left\nat 0.600000\nup Left\n"), RunEnd{1'000'000, 0});
  ASSERT_TRUE(parts) << parts.Error();
  // Two events: Left down (1) 500 000 us in (0x07A120), Left up (2) 100 000 us later (0x0186A0); their
  // low bytes, their second bytes, the rest of each; no speed; the end 400 000 us after the last
  // event, with status 0 (1 + 0).
  EXPECT_EQ(Joined(*parts), kHeader + Bytes({2, 1, 2, 0x20, 0xA0, 0xA1, 0x86, 0x07, 0x01, 0x80, 0xB5, 0x18, 1}));
}

TEST(RecordingBytes, ReadBackAsTheRecorderWritesTheRecording) {
  const Result<std::string> text = RecordingScript(
      kHeader + Bytes({3, 1, 0, 2, 0x20, 0xA0, 0, 0xA1, 0x86, 0, 7, 1, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0}));
  ASSERT_TRUE(text) << text.Error();
  EXPECT_EQ(*text,
            "# A ZEF Pilot session; replay it with: zefpilot --script FILE --out DIR\n"
            "start 12:00:00.00\nspeed 1\nat 0.500000\ndown Left\nat 0.600000\nspeed 1.5\nup Left\n");
}

TEST(RecordingBytes, RefuseWhatNoRecordingHolds) {
  const struct {
    const char* script;
    std::optional<RunEnd> end;
    const char* message;
  } cases[] = {
      {"idle\n", std::nullopt, "line 1: idle is in no recording: a replay link holds keys at their machine times"},
      {"at 1\nwait 1\n", std::nullopt,
       "line 2: wait is in no recording: a replay link holds keys at their machine times"},
      {"snap menu\n", std::nullopt, "line 1: snap is in no recording: a replay link holds keys at their machine times"},
      {"at 5\ndown a\nat 3\nup a\n", std::nullopt, "line 3: at 3.000000 goes back in time from 5.000000"},
      {"up a\n", std::nullopt, "line 1: lets go of a key that is not down"},
      {"at 2\nkey a\n", RunEnd{1'000'000, 0}, "the recording ends at 1.000000, before its last key"},
  };
  for (const auto& c : cases) {
    const Result<std::vector<std::string>> parts = RecordingBytes(Parsed(c.script), c.end);
    ASSERT_FALSE(parts) << c.message;
    EXPECT_EQ(parts.Error(), c.message);
  }
}

TEST(RecordingBytes, RefuseToReadWhatNoRecordingWrites) {
  const std::string header = kHeader;
  const std::string downAtOnce = Bytes({1, 1, 0, 0, 0});  // one event: Left goes down at 0
  const std::string end = Bytes({0, 1});                  // at once, with status 0
  const auto named = [](const std::string& name) {
    return Bytes({0x80, 0xD6, 0x87, 0x02, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1, static_cast<int>(name.size())}) + name;
  };
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"", "is cut short"},
      {header, "is cut short"},
      {header + Bytes({1, 1, 0, 0}), "is cut short"},
      {header + Bytes({2, 1, 2, 0, 0, 0, 0, 0}), "is cut short"},
      {header + downAtOnce, "is cut short"},
      {header + downAtOnce + end + "x", "goes on after its end"},
      {Bytes({0x80, 0xAC, 0x8F, 0x04}), "starts at no time of day: hundredth 8640000"},
      {Bytes({0, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F}), "sets a speed outside 0.01 to 1000"},
      {Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0}), "sets a speed outside 0.01 to 1000"},
      {header + Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F}) + end, "sets a speed outside 0.01 to 1000"},
      {named("Nope") + Bytes({0}) + end, "names no such key: Nope"},
      {named("a\nidle") + Bytes({0}) + end, "names a key with a blank or a control character in its name"},
      {named("") + Bytes({0}) + end, "names a key by 0 bytes, not 1 to 32"},
      {header + Bytes({1, 11, 0, 0, 0}) + end, "names key 5 of a table of 1"},
      {header + Bytes({1, 2, 0, 0, 0}) + end, "lets go of a key that is not down"},
      {header + Bytes({0, 0, 0x82, 2}), "ends with a status outside 0 to 255"},
      // Machine time only goes forward: a delta that would carry it past the limit, or round past
      // the top of the clock's numbers to before zero, is refused.
      {header + Bytes({1, 1, 0x01, 0x10, 0xA5, 0xA9, 0xA3, 0x07}) + end, "runs past machine time 1000000.000000"},
      {header + Bytes({1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}) + end,
       "runs past machine time 1000000.000000"},
      {header + Bytes({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1}),
       "runs past machine time 1000000.000000"},
      {header + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
       "holds a number of more than 63 bits"},
  };
  for (const auto& c : cases) {
    const Result<std::string> text = RecordingScript(c.bytes);
    ASSERT_FALSE(text) << c.message;
    EXPECT_EQ(text.Error(), c.message);
  }
}

TEST(RecordingBytes, ReachTheLastMicrosecondOfAScript) {
  const Result<std::string> text = RecordingScript(kHeader + Bytes({1, 1, 0x00, 0x10, 0xA5, 0xA9, 0xA3, 0x07, 0, 0}));
  ASSERT_TRUE(text) << text.Error();
  const Script script = Parsed(*text);
  ASSERT_EQ(script.commands.size(), 2U);
  EXPECT_EQ(script.commands[0].micros, kMaxScriptMicros);
}

}  // namespace
}  // namespace zef
