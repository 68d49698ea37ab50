// The hall of fame: the ten best flights in score order, its text read back as written and refused
// where it is not, and an entry that stands only when its recording plays to what it claims.
#include "records/hall_of_fame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "records/hall_of_fame_commands.h"
#include "records/hall_of_fame_file.h"
#include "tests/app/zefpilot_fixture.h"

#include "replay/replay_link.h"
#include "support/read_file.h"
#include "support/recording.h"

namespace zef {
namespace {

// An entry of a flight of its own, told by its link.
HallEntry Entry(float score, std::string date, std::string pilot = "Maverick") {
  // The link is built from score, pilot and date, so entries that differ in one of them are
  // different flights. Entry(100, "2026-12-20 12:00") gets "#r1.A100AMaverick2026_12_201200".
  std::string link = "#r1.A" + std::to_string(static_cast<int>(score)) + "A";
  for (const char c : pilot + date) {
    // The cast is needed because a UTF-8 name holds bytes that may be negative as char, which
    // isalnum does not accept.
    if (c != ' ' && c != ':') link += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return {std::move(pilot), "Red Five", score, std::move(date), link};
}

// Keeps the hall's own order, so comparing the result checks the ranking as well as the scores.
std::vector<float> Scores(const HallOfFame& hall) {
  std::vector<float> scores;
  for (const HallEntry& e : hall.Entries()) scores.push_back(e.score);
  return scores;
}

TEST(HallOfFame, KeepsTheTenBestInScoreOrderTheEarlierFirstAmongEquals) {
  HallOfFame hall;
  EXPECT_TRUE(hall.Enter(Entry(350, "2026-12-26 10:00", "Later")));
  EXPECT_TRUE(hall.Enter(Entry(2000, "2026-12-26 09:00")));
  EXPECT_TRUE(hall.Enter(Entry(350, "2026-12-25 10:00", "Earlier")));
  EXPECT_FALSE(hall.Enter(Entry(2000, "2026-12-26 09:00"))) << "a flight already there";
  HallEntry again = Entry(2000, "2026-12-26 09:00");
  // The link was already made from the old date, so this entry differs from the one in the hall by
  // its date alone.
  again.date = "2027-01-01 10:00";
  EXPECT_FALSE(hall.Enter(again)) << "a flight already there, under another date";
  ASSERT_EQ(Scores(hall), (std::vector<float>{2000, 350, 350}));
  EXPECT_EQ(hall.Entries()[1].pilotName, "Earlier");

  // Seven flights at 100 points, dated the 20th to the 26th, join the three above and fill the ten
  // places.
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(hall.Enter(Entry(100, "2026-12-2" + std::to_string(i) + " 12:00")));
  EXPECT_EQ(hall.Entries().size(), HallOfFame::kPlaces);
  EXPECT_FALSE(hall.Enter(Entry(100, "2026-12-27 12:00"))) << "a tie with the tenth, later, is not among the best";
  // Its early date does not help: the score counts first, and 0 is below the tenth's 100.
  EXPECT_FALSE(hall.Enter(Entry(0, "2026-12-20 12:00")));
  // 150 ranks above the seven at 100, so the last of them, the 26th, drops out and the 25th
  // becomes the tenth.
  EXPECT_TRUE(hall.Enter(Entry(150, "2026-12-27 12:00")));
  EXPECT_EQ(hall.Entries().size(), HallOfFame::kPlaces);
  EXPECT_EQ(hall.Entries().back().date, "2026-12-25 12:00") << "the latest of the equals at the bottom went";
}

TEST(HallOfFame, ItsTextReadsBackAsTheSameHall) {
  HallOfFame hall;
  // A name with characters of two and three bytes in UTF-8 must come back unchanged. The next
  // entry adds two edge cases, a score of 0 and an empty pilot name.
  hall.Enter(Entry(2000, "2026-12-26 09:00", "\u263AZo\u00EB"));
  hall.Enter(Entry(0, "2026-12-26 09:05", ""));
  const Result<HallOfFame> read = HallOfFame::Read(hall.Text());
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read->Entries(), hall.Entries());
  // Text with nothing in it reads as an empty hall, although any other text must begin with the
  // heading.
  const Result<HallOfFame> empty = HallOfFame::Read("");
  ASSERT_TRUE(empty) << empty.Error();
  EXPECT_TRUE(empty->Entries().empty());
}

TEST(HallOfFame, RefusesTextThatIsNoHall) {
  const std::string heading = "# ZEF Pilot hall of fame 1\n";
  // Each case breaks one thing, and `message` is the part of the error that must name it. 2050, 75
  // and -0 are all numbers, yet none passes as a score. The names carry control characters, which
  // a terminal could obey when --hall-of-fame prints them; U+009B comes as two bytes, as one raw
  // byte and in an overlong form.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"2000\t2026-12-26 09:00\tA\tB\t#r1.AAAA\n", "does not begin with"},
      {heading + "2000\t2026-12-26 09:00\tA\t#r1.AAAA\n", "line 2 of the hall of fame holds 4 fields"},
      {heading + "2050\t2026-12-26 09:00\tA\tB\t#r1.AAAA\n", "line 2 of the hall of fame has no score"},
      {heading + "75\t2026-12-26 09:00\tA\tB\t#r1.AAAA\n", "has no score"},
      {heading + "-0\t2026-12-26 09:00\tA\tB\t#r1.AAAA\n", "has no score"},
      {heading + "100\t26-12-2026 09:00\tA\tB\t#r1.AAAA\n", "has no date"},
      {heading + "100\t2026-12-26 09:00\tA\x1b[31m\tB\t#r1.AAAA\n", "has a name"},
      {heading + "100\t2026-12-26 09:00\tA\x7F\tB\t#r1.AAAA\n", "has a name"},
      {heading + "100\t2026-12-26 09:00\tA\xC2\x9BJ\tB\t#r1.AAAA\n", "has a name"},  // U+009B, CSI
      {heading + "100\t2026-12-26 09:00\tA\tB\x9BJ\t#r1.AAAA\n", "has a name"},      // CSI, a raw byte
      {heading + "100\t2026-12-26 09:00\tA\tB\xC0\x9B\t#r1.AAAA\n", "has a name"},   // CSI, overlong
      {heading + "100\t2026-12-26 09:00\tA\tB\thttps://evil.example/#r1.AAAA\n", "has no replay link"},
      {heading + "100\t2026-12-26 09:00\tA\tB\t#r1.AA\"><script>\n", "has no replay link"},
  };
  for (const auto& c : cases) {
    const Result<HallOfFame> read = HallOfFame::Read(c.text);
    ASSERT_FALSE(read) << c.text;
    EXPECT_NE(read.Error().find(c.message), std::string::npos) << read.Error();
  }
}

TEST(HallOfFame, AnEntryStandsOnlyAsWhatItsRecordingPlaysTo) {
  const std::string won =
      testing::RecordingOf(testing::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / "tests/web/scripts/win.zs"));
  const Result<Script> script = ParseScript(won, "won");
  ASSERT_TRUE(script) << script.Error();
  // The score, pilot and callsign come from playing the script again, not from anything the
  // recording claims about itself.
  const FlightLog flown = ReplayedFlight(*script);
  ASSERT_TRUE(flown.score);
  EXPECT_EQ(*flown.score, 2000);
  EXPECT_EQ(flown.pilotName, "Maverick");
  EXPECT_EQ(flown.callsign, "Red Five");

  // The log gives the score and names, while the caller supplies the date and link. This link is
  // only a token: CheckEntry is handed the script to play.
  const std::optional<HallEntry> entry = EntryOf(flown, "2026-12-26 09:00", "#r1.AAAA");
  ASSERT_TRUE(entry);
  EXPECT_EQ(RankOf(entry->score), "Praised by the warlord");
  EXPECT_TRUE(CheckEntry(*entry, *script));

  HallEntry forged = *entry;
  forged.score = 1950;
  const Result<void> refused = CheckEntry(forged, *script);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.Error(), "it claims 1950 points; its recording plays to 2000");
  // Starts again from the true entry, so that the name is the only thing wrong and the score
  // cannot be the cause of the refusal.
  forged = *entry;
  forged.pilotName = "Iceman";
  EXPECT_FALSE(CheckEntry(forged, *script));
}

TEST(HallOfFame, ACrashedFlightEntersBelowAWonOneAndARunWithoutAFlightNot) {
  // Plays the recording of a script, given by its path below the source folder, and returns the
  // log of its flight.
  const auto flownBy = [](const char* script) {
    const std::string recording =
        testing::RecordingOf(testing::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / script));
    return ReplayedFlight(*ParseScript(recording, script));
  };
  const FlightLog crashed = flownBy("tests/web/scripts/skip_credits.zs");
  ASSERT_TRUE(crashed.score);
  const FlightLog won = flownBy("tests/web/scripts/win.zs");
  HallOfFame hall;
  // The crashed flight goes in first, so its second place below comes from its score and not from
  // the order of entry.
  EXPECT_TRUE(hall.Enter(*EntryOf(crashed, "2026-12-26 09:00", "#r1.AAAA")));
  EXPECT_TRUE(hall.Enter(*EntryOf(won, "2026-12-26 09:30", "#r1.BBBB")));
  EXPECT_EQ(Scores(hall), (std::vector<float>{2000, *crashed.score}));
  EXPECT_EQ(hall.Entries()[1].callsign, "Red Five");

  // This script yields no flight, so EntryOf returns an empty optional and there is nothing to
  // enter.
  const FlightLog quit = flownBy("scripts/screenshots/menu.zs");
  EXPECT_FALSE(EntryOf(quit, "2026-12-26 09:00", "#r1.AAAA"));
}

// The window's hall in the data folder: a flight enters it from its recording, and --hall-of-fame lists
// it with a link that plays it again.
class WindowHallOfFame : public testing::ZefPilot {};

TEST_F(WindowHallOfFame, AWonFlightEntersFromItsRecordingAndIsListedWithItsLink) {
  const std::string won =
      testing::RecordingOf(testing::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / "tests/web/scripts/win.zs"));
  const std::filesystem::path recording = Script(won, "won.zs");
  // EnterWindowFlight is given no hall path; it finds the data folder through this variable. The
  // program started further down gets the same folder on its own command line.
  ASSERT_EQ(::setenv("XDG_DATA_HOME", m_dir.c_str(), 1), 0);
  EnterWindowFlight(ReplayedFlight(*ParseScript(won, "won")), recording, std::time(nullptr));
  EnterWindowFlight(FlightLog{}, recording, std::time(nullptr));  // a run without a flight enters nothing
  ::unsetenv("XDG_DATA_HOME");

  const std::filesystem::path file = m_dir / "zefpilot" / "hall-of-fame.txt";
  const Result<HallOfFame> hall = LoadHallOfFame(file);
  ASSERT_TRUE(hall) << hall.Error();
  // One entry, not two: the empty log added nothing.
  ASSERT_EQ(hall->Entries().size(), 1U);
  EXPECT_EQ(hall->Entries()[0].score, 2000);
  const Result<std::string> replayed = ReadReplayLink(hall->Entries()[0].link);
  ASSERT_TRUE(replayed) << replayed.Error();
  // Only the command lines are compared, so the link must replay the same commands but need not
  // reproduce the recording byte for byte.
  EXPECT_EQ(testing::CommandLines(*replayed), testing::CommandLines(won));
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  // The mask leaves out the file type bits. 0600 lets the owner read and write, and nobody else.
  EXPECT_EQ(status.st_mode & 0777, 0600U);

  const testing::ShellResult listed = testing::Shell("XDG_DATA_HOME=" + m_dir.string() + " " + m_binary +
                                                     " --hall-of-fame --page https://example.net/zef/");
  EXPECT_EQ(listed.status, 0) << listed.output;
  EXPECT_NE(listed.output.find(" 1. 2000  Maverick \"Red Five\", Praised by the warlord"), std::string::npos)
      << listed.output;
  // The listed address is the --page value with the entry's link directly after it, so the page
  // keeps its closing slash.
  EXPECT_NE(listed.output.find("https://example.net/zef/" + hall->Entries()[0].link), std::string::npos)
      << listed.output;
}

TEST_F(WindowHallOfFame, ABrokenHallIsSaidAndLeftAsItIs) {
  // No flight has been entered in this test, so the folder must be made before the file can be
  // written.
  std::filesystem::create_directories(m_dir / "zefpilot");
  // The stream is a temporary that closes at the end of the statement, so the text is on file
  // before the program starts.
  std::ofstream(m_dir / "zefpilot" / "hall-of-fame.txt") << "not a hall\n";
  const testing::ShellResult listed =
      testing::Shell("XDG_DATA_HOME=" + m_dir.string() + " " + m_binary + " --hall-of-fame");
  EXPECT_EQ(listed.status, 2) << "a hall that is no hall is bad input";
  EXPECT_NE(listed.output.find("does not begin with \"# ZEF Pilot hall of fame 1\""), std::string::npos)
      << listed.output;
}

}  // namespace
}  // namespace zef
