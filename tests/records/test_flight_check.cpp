// A stranger's flight, checked by replay within bounds: what its keys fly to, one flight whatever the
// link's encoding, and refused with the reason when it reaches no debriefing, ends otherwise than its
// recording says, or costs more than a check may take.
#include "records/flight_check.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

#include "replay/replay.h"
#include "replay/replay_link.h"
#include "support/read_file.h"
#include "support/recording.h"

namespace zef {
namespace {

std::string Source(const std::string& path) { return testing::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / path); }

Replay ReplayOf(const std::string& script) {
  Result<Replay> replay = ReplayOfRecording(testing::RecordingOf(script), "recording");
  if (!replay) throw std::invalid_argument(replay.Error());
  return std::move(*replay);
}

std::string LinkOf(const Replay& replay) {
  const Result<std::string> link = MakeReplayLink(replay.script, replay.end);
  if (!link) throw std::invalid_argument(link.Error());
  return *link;
}

// The same recording's bytes deflated by zlib at another level, into blocks of other codes: another
// link of the same keys, as a browser's deflate makes one.
std::string LinkDeflatedAtLevel(const Replay& replay, int level) {
  const Result<std::vector<std::string>> parts = ReplayLinkBytes(replay.script, replay.end);
  std::string bytes;
  for (const std::string& part : *parts) bytes += part;
  z_stream stream{};
  deflateInit2(&stream, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::string deflated(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
  stream.avail_out = static_cast<uInt>(deflated.size());
  deflate(&stream, Z_FINISH);
  deflated.resize(stream.total_out);
  deflateEnd(&stream);
  return *ReplayLinkFragment(deflated);
}

const std::string kShortFlight =
    "start 12:00:02.96\nidle\ntext 1\nkey Enter\nidle\ntext Maverick\nkey Enter\nidle\ntext Red Five\nkey Enter\n"
    "key Space\nat 16\nkey Space\nidle\n";

TEST(FlightCheck, AWonFlightIsWhatItsKeysFlew) {
  const Replay won = ReplayOf(Source("tests/web/scripts/win.zs"));
  const Result<CheckedFlight> flight = CheckFlight("https://zefpilot.example.org/" + LinkOf(won), {});
  ASSERT_TRUE(flight) << flight.Error();
  EXPECT_EQ(flight->pilotName, "Maverick");
  EXPECT_EQ(flight->callsign, "Red Five");
  EXPECT_EQ(flight->score, 2000);
  EXPECT_EQ(flight->startTimeOfDay, 12LL * 3600 * 1'000'000);
  EXPECT_EQ(flight->link, LinkOf(won)) << "the link kept is the fragment alone, encoded afresh";
}

TEST(FlightCheck, OneFlightWhateverItsLinksEncodingOrWhereItWasShared) {
  const Replay atTheEnd = ReplayOf(kShortFlight + "key Esc\n");
  const Replay atTheDebriefing = ReplayOf(kShortFlight);
  ASSERT_EQ(atTheDebriefing.end->status, kWaitingForAKey);
  const Result<CheckedFlight> first = CheckFlight(LinkOf(atTheEnd), {});
  ASSERT_TRUE(first) << first.Error();
  EXPECT_EQ(first->score, 50);
  for (const std::string& link : {LinkDeflatedAtLevel(atTheEnd, 0), LinkDeflatedAtLevel(atTheEnd, 1),
                                  "  " + LinkOf(atTheEnd) + "\r\n", LinkOf(atTheDebriefing)}) {
    ASSERT_NE(link, LinkOf(atTheEnd));
    const Result<CheckedFlight> again = CheckFlight(link, {});
    ASSERT_TRUE(again) << again.Error();
    EXPECT_EQ(again->flightBytes, first->flightBytes) << link;
    EXPECT_EQ(again->score, first->score);
  }
  const Result<CheckedFlight> other = CheckFlight(LinkOf(ReplayOf(Source("tests/web/scripts/win.zs"))), {});
  ASSERT_TRUE(other) << other.Error();
  EXPECT_NE(other->flightBytes, first->flightBytes);
}

TEST(FlightCheck, RefusesWhatFliesNoFinishedFlightOrCostsTooMuch) {
  // Recordings edited: the end they state a second later than the program's; the Esc that ends the
  // program taken out, the end left as it was.
  Replay lateEnd = ReplayOf(kShortFlight + "key Esc\n");
  lateEnd.end->at += 1'000'000;
  Replay noEsc = ReplayOf(kShortFlight + "key Esc\n");
  ASSERT_EQ(noEsc.script.commands.back().kind, ScriptCommand::Kind::Release);
  noEsc.script.commands.resize(noEsc.script.commands.size() - 3);  // at, down Esc, up Esc
  Replay endless =
      ReplayOf("start 12:00:00.00\nidle\ntext 1\nkey Enter\nidle\ntext A\nkey Enter\nidle\ntext B\nkey Enter\n");
  const struct {
    std::string link;
    CheckLimits limits;
    std::string reason;
  } cases[] = {
      {LinkOf(ReplayOf("idle\ntext 0\nkey Enter\n")), {}, "its recording flies no flight to the debriefing"},
      {LinkOf(lateEnd), {}, "its replay does not end as its recording says"},
      {LinkOf(noEsc), {}, "its replay does not end as its recording says"},
      {LinkOf(endless), {60LL * 1'000'000, 1.0}, "its replay ran past 60 s of machine time"},
      {LinkOf(ReplayOf(Source("tests/web/scripts/win.zs"))), {kDefaultMaxTime, 0.001}, "0.001 s of processor time"},
      {"#r1.!!!!", {}, "the replay link"},
      {"#r2.AAAA", {}, "is of version 2"},
      {LinkOf(endless).substr(0, 40), {}, "the replay link"},
      {"no link at all", {}, "the replay link has no fragment #r1."},
  };
  for (const auto& c : cases) {
    const Result<CheckedFlight> refused = CheckFlight(c.link, c.limits);
    ASSERT_FALSE(refused) << c.reason;
    EXPECT_NE(refused.Error().find(c.reason), std::string::npos) << refused.Error();
  }
}

}  // namespace
}  // namespace zef
