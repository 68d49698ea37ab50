// Replay links: what they carry, how long they are, and what a reader refuses.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <random>

#include "console/console.h"
#include "console/pc_keys.h"
#include "host/script/time_and_speed.h"
#include "replay/base64url.h"
#include "replay/raw_deflate.h"
#include "replay/replay_link.h"

namespace zef {
namespace {

// Checks the whole path of a replay link: a recording's text is parsed, packed to bytes, deflated
// and written in base64url behind "#r1.", then read back to the same text. Refusals are checked by
// their full message where it is fixed, since each layer has its own way to fail. The helpers
// build links from a recording's text or from raw bytes, and the long flight comes from a seeded
// generator, so its length is the same on each run.
constexpr std::string_view kPage = "https://zefpilot.example.org/";

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// 12:00:00.00, speed 1, the key table "Left".
const std::string kHeader = Bytes({0x80, 0xD6, 0x87, 0x02, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1, 4}) + "Left";

// Wraps bytes as they are, without MakeReplayLink, so that a test can put a payload in a link that
// no script would give.
std::string LinkOf(std::string_view bytes) { return "#r1." + Base64UrlText(RawDeflate({bytes})); }

// The end comes from the recording's text and not from the parsed script, so it is handed over
// separately. A fragment that can't be made fails the test and comes back as an empty string.
std::string FragmentOf(const std::string& recording) {
  const Result<Script> script = ParseScript(recording, "recording");
  EXPECT_TRUE(script) << script.Error();
  const Result<std::string> fragment = MakeReplayLink(*script, RecordedEnd(recording));
  EXPECT_TRUE(fragment) << fragment.Error();
  return fragment ? *fragment : std::string();
}

// A three-minute flight after the sign-in: 400 presses of the arrows and the fire button, each held
// 60 to 150 ms, 150 to 450 ms apart, at times to the microsecond as a window stamps them.
std::string ThreeMinuteFlight() {
  StringSink out;
  // The clock starts at 13:00:00.42, in microseconds; the LL keeps the product, 46,800,000,000,
  // out of 32-bit arithmetic.
  Recorder recorder({&out}, 13LL * 3600 * 1'000'000 + 420'000, 1.0);
  std::mt19937 random(1984);
  Micros t = 0;
  // Moves t on twice, to the press and then to the release, so the keys never overlap and time
  // only goes forward.
  const auto type = [&](std::string_view name) {
    const InputEvent key = *KeyStrokeByName(name);
    recorder.Press(t += 150'000 + random() % 300'000, key.key, key.bytes);
    recorder.Release(t += 60'000 + random() % 90'000, key.key);
  };
  for (const char* name : {"1",     "Enter", "M", "a", "v",     "e", "r", "i", "c", "k",
                           "Enter", "R",     "e", "d", "Space", "F", "i", "v", "e", "Enter"}) {
    type(name);
  }
  // Space stands twice, so it is drawn about two times in six.
  const char* flight[] = {"Left", "Right", "Space", "Space", "Up", "Down"};
  for (int i = 0; i < 400; ++i) type(flight[random() % std::size(flight)]);
  recorder.End({t + 2'345'678, 0});
  return out.Text();
}

TEST(ReplayLink, IsTheVersionAndThePayload) {
  const std::string fragment = FragmentOf("start 12:00:00.00\nspeed 1\nat 0.500000\ndown Left\nat 0.600000\nup Left\n");
  EXPECT_EQ(fragment.rfind("#r1.", 0), 0U) << fragment;
  const Result<std::string> deflated = Base64UrlBytes(fragment.substr(4));
  ASSERT_TRUE(deflated) << deflated.Error();
  const Result<std::string> bytes = RawInflate(*deflated, kMaxRecordingBytes);
  ASSERT_TRUE(bytes) << bytes.Error();
  // After the two events' codes and the three columns of their times come two zeros: no time after
  // the last event, and no status, since a recorded status is written as one more than itself.
  EXPECT_EQ(*bytes, kHeader + Bytes({2, 1, 2, 0x20, 0xA0, 0xA1, 0x86, 7, 1, 0, 0}));
}

TEST(ReplayLink, IsKnownByItsFragmentWithOrWithoutTheAddress) {
  // A link is known by "#r", digits and a dot, whatever the version and even with nothing after
  // the dot; whether it can be read is settled later, by ReadReplayLink.
  for (const char* link : {"#r1.abc", "https://zefpilot.example.org/#r1.abc", "http://x/?a=b#r12.", "#r2.x"}) {
    EXPECT_TRUE(IsReplayLink(link)) << link;
  }
  for (const char* other : {"runs/20260101-120000.zs", "#r.abc", "r1.abc", "#R1.abc", "#r1", "a#rx1."}) {
    EXPECT_FALSE(IsReplayLink(other)) << other;
  }
}

TEST(ReplayLink, AThreeMinuteFlightFitsInFourKilobytes) {
  const std::string flight = ThreeMinuteFlight();
  const std::string link = std::string(kPage) + FragmentOf(flight);
  std::cout << "a three-minute flight of 420 presses: " << flight.size() << " bytes of recording, a link of "
            << link.size() << " characters\n";
  EXPECT_LE(link.size(), 4096U);
  const Result<std::string> read = ReadReplayLink(link);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(*read, flight);
}

TEST(ReplayLink, RefusesEveryLinkThatCarriesNoRecording) {
  // Two events at time 0, Left down and up, and no recorded end. Cutting four characters takes off
  // exactly three bytes and leaves a valid base64 length, so it is the inflating that finds the
  // link short; the next case is a whole stream around a recording two bytes short.
  const std::string good = LinkOf(kHeader + Bytes({2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  const struct {
    std::string link;
    const char* message;
  } cases[] = {
      {good.substr(0, good.size() - 4), "the replay link is cut short"},
      {LinkOf(kHeader + Bytes({2, 1, 2, 0, 0, 0, 0, 0, 0})), "the replay link is cut short"},
      {"#r2." + good.substr(4), "the replay link is of version 2; this zefpilot reads version 1"},
      {"#r1." + std::string(kMaxLinkPayload + 1, 'A'),
       "the replay link holds 65537 characters, more than the 65536 a link may hold"},
      {LinkOf(std::string(kMaxRecordingBytes + 1, '\0')), "the replay link inflates to more than 262144 bytes"},
      {LinkOf(kHeader + Bytes({1, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0, 0})),
       "the replay link runs past machine time 1000000.000000"},
      {LinkOf(Bytes({0x80, 0xD6, 0x87, 0x02, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1, 4}) + "Nope" + Bytes({0, 0, 0})),
       "the replay link names no such key: Nope"},
      {"#r1.ab%c", "the replay link holds '%', which is no base64url character"},
      {"#r1." + Base64UrlText("\x07\x00"), "the replay link is no deflate stream (zlib: invalid block type)"},
      {"nothing", "the replay link has no fragment #r1."},
  };
  // The 65537 characters are also of a length no base64 has, so their message shows that the size
  // is judged before the decoding.
  for (const auto& c : cases) {
    const Result<std::string> read = ReadReplayLink(c.link);
    ASSERT_FALSE(read) << c.message;
    EXPECT_EQ(read.Error(), c.message);
  }
}

// The page inflates with the browser's stream, which says only that the bytes are no deflate stream or
// that it stopped them at the limit: the program says what that means of the link.
TEST(ReplayLink, InflatedByTheBrowserIsJudgedByTheProgram) {
  const std::string bytes = kHeader + Bytes({2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(ReplayLinkRecording(bytes, Inflated::Whole));
  const struct {
    Inflated how;
    const char* message;
  } cases[] = {
      {Inflated::Damaged, "the replay link is cut short or damaged: it holds no deflate stream"},
      {Inflated::TooLong, "the replay link inflates to more than the 262144 bytes a recording may take"},
  };
  // The bytes are the good ones accepted above, so the refusal comes from the browser's verdict
  // alone.
  for (const auto& c : cases) {
    const Result<std::string> read = ReplayLinkRecording(bytes, c.how);
    ASSERT_FALSE(read) << c.message;
    EXPECT_EQ(read.Error(), c.message);
  }
}

TEST(ReplayLink, RefusesARecordingTooLongForALink) {
  std::string text = "start 12:00:00.00\nspeed 1\n";
  // Keys at times no deflate can squeeze: a link of them passes its limit long before the bytes do.
  std::mt19937 random(7);
  Micros t = 0;
  for (int i = 0; i < 30'000; ++i) {
    // The 1 keeps each time later than the last. At most a second a step, 30,000 steps stay under
    // 30,000 seconds, well inside what a script may reach. Each step holds nearly 20 random bits,
    // about 75,000 bytes in all or 100,000 characters, past the 65536 of a link, while the 60,000
    // events take about 240,000 bytes, still under 262144.
    t += 1 + random() % 1'000'000;
    text += "at " + SecondsText(t) + "\ndown a\nup a\n";
  }
  const Result<Script> script = ParseScript(text, "long");
  ASSERT_TRUE(script) << script.Error();
  const Result<std::string> fragment = MakeReplayLink(*script, std::nullopt);
  ASSERT_FALSE(fragment);
  // Only part of the message is matched, as the count of characters in it depends on how well the
  // deflate packs.
  EXPECT_NE(fragment.Error().find("a link may hold"), std::string::npos) << fragment.Error();
}

}  // namespace
}  // namespace zef
