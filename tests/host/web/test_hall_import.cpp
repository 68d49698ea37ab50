// The page's import of an exported hall of fame: refused by its size before it is read, read once, and
// each flight checked by the replay of the recording its link carries, one given twice checked once.
#include <gtest/gtest.h>

#include "host/web/hall_import.h"
#include "records/flights.h"
#include "replay/replay_link.h"

namespace zef {
namespace {

using testing::CrashedFlight;
using testing::HallText;
using testing::WonFlight;

TEST(HallImport, AFileLongerThanAnyHallIsRefusedBeforeItIsRead) {
  // The limit is inclusive: a file of exactly kMaxTextBytes is still admitted.
  EXPECT_TRUE(HallImport::Admissible(HallOfFame::kMaxTextBytes));
  const Result<void> refused = HallImport::Admissible(10'000'000);
  ASSERT_FALSE(refused);
  const std::string most = std::to_string(HallOfFame::kMaxTextBytes);
  EXPECT_EQ(refused.Error(), "the file holds 10000000 bytes, more than the " + most +
                                 " bytes of the longest hall of fame: it is no hall of fame");
  // Read is called here without asking Admissible first, and one byte over the limit must be
  // refused there too.
  EXPECT_FALSE(HallImport::Read(std::string(HallOfFame::kMaxTextBytes + 1, '#')));
}

TEST(HallImport, EachFlightIsCheckedByItsReplayAndOneGivenTwiceOnce) {
  // Only the score is raised. The link still carries the crashed flight's own recording, so the
  // replay gives a score 50 points below the claim.
  HallEntry forged = CrashedFlight().entry;
  forged.score += 50;
  // Only the date differs from the won flight, so the two entries are not equal, yet both links
  // carry the same recording.
  HallEntry again = WonFlight().entry;
  again.date = "2026-12-27 10:00";
  struct Line {
    HallEntry entry;
    Result<std::string> recording;  // as the page reads it from the link
  };
  // The order matters: the won flight stands before its copy, so the copy is the one reported as
  // given twice.
  const std::vector<Line> lines = {
      {WonFlight().entry, ReadReplayLink(WonFlight().entry.link)},
      {forged, ReadReplayLink(forged.link)},
      {again, ReadReplayLink(again.link)},
      {CrashedFlight().entry, Failure{"the replay link is cut short"}},
  };
  std::vector<HallEntry> entries;
  for (const Line& line : lines) entries.push_back(line.entry);
  Result<HallImport> import = HallImport::Read(HallText(entries));
  ASSERT_TRUE(import) << import.Error();
  ASSERT_EQ(import->Count(), lines.size());
  HallOfFame hall;
  // The index ties each recording to the entry Read found at that place, so both must keep the
  // order of lines.
  for (std::size_t i = 0; i < lines.size(); ++i) import->Check(i, lines[i].recording, hall);
  ASSERT_EQ(hall.Entries().size(), 1U);
  // The whole entry is compared, so the copy with the later date must not have replaced the first.
  EXPECT_EQ(hall.Entries()[0], WonFlight().entry);
  const auto who = [](const HallEntry& e) {
    return e.pilotName + " \u201c" + e.callsign + "\u201d, " + std::to_string(static_cast<int>(e.score)) + " points: ";
  };
  const std::string plays = std::to_string(static_cast<int>(CrashedFlight().entry.score));
  const std::vector<std::string> said = {
      "1 of 4 flights imported.",
      "Line 3: " + who(forged) + "refused: it claims " + std::to_string(static_cast<int>(forged.score)) +
          " points; its recording plays to " + plays + ".",
      "Line 4: " + who(again) + "given twice: it is the flight of line 2.",
      "Line 5: " + who(CrashedFlight().entry) + "refused: the replay link is cut short.",
  };
  std::string summary;
  for (const std::string& line : said) summary += (summary.empty() ? "" : "\n") + line;
  EXPECT_EQ(import->Summary(), summary);
}

TEST(HallImport, AFlightAlreadyInTheHallIsSaid) {
  Result<HallImport> import = HallImport::Read(HallText({WonFlight().entry}));
  ASSERT_TRUE(import);
  HallOfFame hall;
  // The flight is entered before the check, so the file gives it once and the hall itself holds
  // the duplicate.
  ASSERT_TRUE(hall.Enter(WonFlight().entry));
  import->Check(0, ReadReplayLink(WonFlight().entry.link), hall);
  EXPECT_EQ(
      import->Summary(),
      "0 of 1 flights imported.\nLine 2: Maverick \u201cRed Five\u201d, 2000 points: already in the hall of fame.");
}

}  // namespace
}  // namespace zef
