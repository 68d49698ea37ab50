// The window's hall of fame on the command line: --hall-of-fame --import merges an exported hall, each
// flight checked by its replay, and says what became of each; --hall-of-fame lists only what its
// replay flies to; every file either reads is refused past its limit before it is held, and bad input
// is status 2 with a line that says why, with no control character of it on the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/script/shown_text.h"
#include "records/flights.h"
#include "replay/base64url.h"
#include "replay/recording_bytes.h"
#include "tests/app/zefpilot_fixture.h"
#include "tests/support/read_file.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using testing::ShellResult;

// Runs the program through a shell with XDG_DATA_HOME set to a folder below the test's m_dir, so
// that HallFile() is the hall the program reads and writes, not the user's own.
class HallCommands : public testing::ZefPilot {
 protected:
  fs::path Data() const { return m_dir / "data"; }
  fs::path HallFile() const { return Data() / "zefpilot" / "hall-of-fame.txt"; }
  ShellResult Zef(const std::string& args) {
    // A run that hangs is ended after 20 seconds with timeout's own status 124, which no test here
    // expects, so it fails the test instead of blocking it.
    return testing::Shell("XDG_DATA_HOME=" + testing::Quoted(Data()) + " timeout 20 " + m_binary + " " + args);
  }
};

// The flight of `flight`, claiming 50 points it did not fly.
HallEntry Forged(const testing::Flight& flight) {
  HallEntry forged = flight.entry;
  // A score of 2000 becomes 1950 and one of 50 becomes 100. The link is left alone, so its replay
  // still plays to the old score and gives the claim away.
  forged.score += forged.score < 2000 ? 50 : -50;
  return forged;
}

// Another link of the same recording: its bytes in a deflate block stored as they are, where zlib packs them.
std::string StoredLink(const testing::Flight& flight) {
  const Result<Script> script = ParseScript(flight.recording, "flight");
  const Result<std::vector<std::string>> parts = RecordingBytes(*script, RecordedEnd(flight.recording));
  std::string bytes;
  for (const std::string& part : *parts) bytes += part;
  // A stored deflate block has 16 bits for its length, so the recording's bytes must number at
  // most 65535.
  const auto size = static_cast<std::uint16_t>(bytes.size());
  // The first byte marks the last block and the stored type; then come the length and its
  // complement, low byte first. A size of 300 is 0x012C, which gives 2C 01 and then D3 FE.
  std::string block = {'\x01', static_cast<char>(size & 0xFF), static_cast<char>(size >> 8),
                       static_cast<char>(~size & 0xFF), static_cast<char>((~size >> 8) & 0xFF)};
  return "#r1." + Base64UrlText(block + bytes);
}

bool HoldsAControl(std::string text) {
  // Line ends belong to the output and must not count as controls. The text is a copy, so the
  // caller's output keeps them for its failure message.
  std::replace(text.begin(), text.end(), '\n', ' ');
  return !IsPlainText(text);
}

TEST_F(HallCommands, AnImportSaysWhatEnteredWhatWasRefusedAndWhatWasGivenTwice) {
  const HallEntry& won = testing::WonFlight().entry;
  // Two repeats of the won flight: this one differs in its date alone, the next in its link too,
  // so neither comparing lines nor comparing links would find both.
  HallEntry wonLater = won;
  wonLater.date = "2027-01-01 10:00";
  HallEntry wonOtherwise = won;
  wonOtherwise.date = "2027-02-02 10:00";
  wonOtherwise.link = StoredLink(testing::WonFlight());
  // With equal links the last line would test nothing that wonLater does not.
  ASSERT_NE(wonOtherwise.link, won.link);
  // Made from the other recording of the crash, so that refusing it and letting the crashed flight
  // in concern two different recordings.
  const HallEntry forged = Forged(testing::ScreenshotsFlight());
  const HallEntry& crashed = testing::CrashedFlight().entry;
  const fs::path file = m_dir / "exported.txt";
  testing::WriteFile(file, testing::HallText({won, forged, wonLater, crashed, wonOtherwise}));

  // The repeats keep the names and score of `won`, so who(won) fits their lines as well.
  const auto who = [](const HallEntry& e) {
    return e.pilotName + " \"" + e.callsign + "\", " + std::to_string(static_cast<int>(e.score)) + " points: ";
  };
  const std::string forgedScore = std::to_string(static_cast<int>(forged.score));
  const std::string heldScore = std::to_string(static_cast<int>(testing::ScreenshotsFlight().entry.score));
  const ShellResult imported = Zef("--hall-of-fame --import " + file.string());
  // The status is 2 although two flights enter: a refused line does not hold back the others.
  EXPECT_EQ(imported.status, 2) << imported.output;
  // The output is compared whole, so an extra line or another order fails too. The sum must come
  // out: 2 entered, 1 refused and 2 given twice are the 5 flights.
  EXPECT_EQ(imported.output, file.string() + ":2: " + who(won) + "entered\n" +                                      //
                                 file.string() + ":3: " + who(forged) + "refused: it claims " + forgedScore +       //
                                 " points; its recording plays to " + heldScore + "\n" +                            //
                                 file.string() + ":4: " + who(won) + "given twice: it is the flight of line 2\n" +  //
                                 file.string() + ":5: " + who(crashed) + "entered\n" +                              //
                                 file.string() + ":6: " + who(won) + "given twice: it is the flight of line 2\n" +  //
                                 "2 of 5 flights imported into " + HallFile().string() +
                                 ": 1 refused, 2 given twice\n");

  // Two places and no third: no repeat and no forgery is listed. Status 0 tells more, since a
  // forgery stored in the hall would make the listing end with status 2, as the next test shows.
  const ShellResult listed = Zef("--hall-of-fame");
  EXPECT_EQ(listed.status, 0) << listed.output;
  EXPECT_NE(listed.output.find(" 1. 2000  Maverick \"Red Five\""), std::string::npos) << listed.output;
  EXPECT_NE(listed.output.find(" 2. "), std::string::npos) << listed.output;
  EXPECT_EQ(listed.output.find(" 3. "), std::string::npos) << listed.output;

  // On a second import the two flights that entered are already there, while the repeats within
  // the file still count as given twice: 0 + 1 + 2 + 2 make 5.
  const ShellResult again = Zef("--hall-of-fame --import " + file.string());
  EXPECT_EQ(again.status, 2) << again.output;
  EXPECT_NE(again.output.find(file.string() + ":2: " + who(won) + "already in the hall of fame\n"), std::string::npos)
      << again.output;
  EXPECT_NE(again.output.find("0 of 5 flights imported into " + HallFile().string() +
                              ": 1 refused, 2 given twice, 2 already there\n"),
            std::string::npos)
      << again.output;
}

TEST_F(HallCommands, TheListingRefusesAForgedScoreWithItsReason) {
  // The hall is written directly, because an import would refuse the forgery. No run has made the
  // folder yet, and writing a file does not create it.
  fs::create_directories(HallFile().parent_path());
  const HallEntry forged = Forged(testing::ScreenshotsFlight());
  testing::WriteFile(HallFile(), testing::HallText({testing::WonFlight().entry, forged}));
  const ShellResult listed = Zef("--hall-of-fame");
  EXPECT_EQ(listed.status, 2) << listed.output;
  // One refused flight changes the status but does not hide the good one, which keeps its place.
  EXPECT_NE(listed.output.find(" 1. 2000  Maverick \"Red Five\""), std::string::npos) << listed.output;
  EXPECT_EQ(listed.output.find(" 2. "), std::string::npos) << "the forged flight is shown: " << listed.output;
  EXPECT_NE(listed.output.find("zefpilot: the flight of " + forged.pilotName + " \"" + forged.callsign + "\", " +
                               std::to_string(static_cast<int>(forged.score)) + " points in " + HallFile().string() +
                               " is refused: it claims "),
            std::string::npos)
      << listed.output;
}

// Every file zefpilot reads: a device that never ends, a file far past any limit, a file that is not
// what it should be; each refused at once with status 2, and with nothing of it on the terminal.
TEST_F(HallCommands, BadInputIsRefusedAtOnceWithStatusTwo) {
  const fs::path huge = m_dir / "huge.zs";  // 300 MB, all of it a hole
  const auto inHall = [this](const std::string& text) {
    fs::create_directories(HallFile().parent_path());
    testing::WriteFile(HallFile(), text);
  };
  const std::string heading = "# ZEF Pilot hall of fame 1\n";
  // Both names hold U+009B, which terminals can take for the start of a control sequence, as they
  // do ESC [. Here it is the two bytes C2 9B of UTF-8, in rawC1Name the single byte 9B, which is
  // not valid UTF-8. The J after it is no hex digit and so ends the escape; a letter from A to F
  // would be read into it.
  const std::string c1Name = heading + "2000\t2026-12-26 09:00\tMav\xC2\x9BJerick\tRed Five\t#r1.AAAA\n";
  const std::string rawC1Name = heading + "2000\t2026-12-26 09:00\tMaverick\tRed \x9BJFive\t#r1.AAAA\n";
  // The device has no length to ask for beforehand, so only counting what is read can stop it; the
  // file of 300 MB has one.
  const struct {
    const char* what;
    std::string args;
    // Empty leaves the data folder without a hall, the word huge asks for one of 300 MB, and other
    // text is written as it stands.
    std::string hall;  // the data folder's hall, when there is one
    std::string message;
  } cases[] = {
      {"--script /dev/zero", "--script /dev/zero", "", "the script /dev/zero holds more than 16777216 bytes"},
      {"a --script of 300 MB", "--script " + huge.string(), "", "the script " + huge.string() + " holds more than"},
      {"--replay /dev/zero", "--replay /dev/zero --out " + (m_dir / "out").string(), "",
       "the replay file /dev/zero holds more than 2097152 bytes, the most a replay file may hold"},
      {"a --replay of 300 MB", "--replay " + huge.string(), "", "the replay file " + huge.string() + " holds more"},
      {"--share /dev/zero", "--share /dev/zero", "", "the replay file /dev/zero holds more than 2097152 bytes"},
      {"--import /dev/zero", "--hall-of-fame --import /dev/zero", "",
       "the hall of fame /dev/zero holds more than " + std::to_string(HallOfFame::kMaxTextBytes) + " bytes"},
      {"an --import of 300 MB", "--hall-of-fame --import " + huge.string(), "", "holds more than"},
      {"an --import of nothing", "--hall-of-fame --import " + (m_dir / "none.txt").string(), "",
       "cannot read the hall of fame " + (m_dir / "none.txt").string() + ": No such file or directory"},
      {"an --import of a name with CSI", "--hall-of-fame --import " + (m_dir / "c1.txt").string(), "",
       "line 2 of the hall of fame has a name that no pilot types"},
      {"a hall of 300 MB", "--hall-of-fame", "huge", "the hall of fame " + HallFile().string() + " holds more than"},
      {"a hall that is no hall", "--hall-of-fame", "not a hall\n", "does not begin with"},
      {"a hall with a name with CSI as UTF-8", "--hall-of-fame", c1Name,
       "line 2 of the hall of fame has a name that no pilot types"},
      {"a hall with a name with CSI as a raw byte", "--hall-of-fame", rawC1Name,
       "line 2 of the hall of fame has a name that no pilot types"},
      {"an --import into a hall that is no hall", "--hall-of-fame --import " + (m_dir / "import.txt").string(),
       "not a hall\n", "does not begin with"},
  };
  // resize_file needs a file that exists. It sets the length without writing data, so no 300 MB
  // have to be written.
  testing::WriteFile(huge, "");
  fs::resize_file(huge, 300LL << 20);
  testing::WriteFile(m_dir / "c1.txt", rawC1Name);
  // A good import, so that the refusal in the last case can only come from the hall it would go
  // into. The file none.txt is deliberately not written.
  testing::WriteFile(m_dir / "import.txt", testing::HallText({testing::WonFlight().entry}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a data folder, or the hall of the case before would still be read.
    fs::remove_all(Data());
    if (c.hall == "huge") {
      inHall("");
      fs::resize_file(HallFile(), 300LL << 20);
    } else if (!c.hall.empty()) {
      inHall(c.hall);
    }
    // Only a small hall is compared afterwards; the huge one is never read back into memory.
    const std::string hallBefore = c.hall.empty() || c.hall == "huge" ? "" : c.hall;
    const auto asked = std::chrono::steady_clock::now();
    const ShellResult ran = Zef(c.args);
    // This spans the whole run, and is well below the 20 seconds after which timeout would end an
    // endless read.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(5));
    EXPECT_EQ(ran.status, 2) << ran.output;
    EXPECT_NE(ran.output.find(c.message), std::string::npos) << ran.output;
    EXPECT_FALSE(HoldsAControl(ran.output)) << ran.output;
    if (!hallBefore.empty()) {
      // This matters most for the last case, where an import that took the bad file for an empty
      // hall would overwrite it.
      EXPECT_EQ(testing::ReadFile(HallFile()), hallBefore) << "the hall is left as it was";
    }
  }
  // Failed expectations do not leave the loop, so the huge file is removed after them too.
  fs::remove(huge);
}

}  // namespace
}  // namespace zef
