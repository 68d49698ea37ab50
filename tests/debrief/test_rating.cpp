/*
 * Gives the debriefing one score after another and tells from the head line and the first body
 * line which of seven messages it chose. The runs have an empty script, so the screen stays up to
 * be read. The top message is tried at 2000 alone, the others at two scores each.
 */
#include <gtest/gtest.h>

#include <string>

#include "debrief/debriefing.h"
#include "support/headless_run.h"
#include "support/screen_text.h"

namespace zef {
namespace {

using testing::HeadlessRun;
using testing::TextAt;

// The script ends before the key that would leave the message, so the run stops (status 3) with the
// chosen screen showing.
TEST(RunDebriefing, ScoreSelectsExactlyOneMessageScreen) {
  // A lower limit belongs to its own message: 1500, 1000, 750, 500 and 250 still pick the better
  // one, and 50 points less picks the next. The four lowest messages share a head line, so only
  // the first body line tells them apart.
  const struct {
    float score;
    std::string headLine;
    std::string firstBodyLine;
  } cases[] = {
      {2000, "MESSAGE TO Rook FROM LORD MORAX TELUN:", "You are one of the Empire's greatest pilots."},
      {1950, "MESSAGE FOR WING COMMANDER Rook FROM IMPERIAL COMMAND:",
       "Your heroic escape from a dying ZEF and glorious piloting"},
      {1500, "MESSAGE FOR WING COMMANDER Rook FROM IMPERIAL COMMAND:",
       "Your heroic escape from a dying ZEF and glorious piloting"},
      {1450, "MESSAGE FOR Rook FROM AURELON:", "Your superb piloting was dampened by the loss of"},
      {1000, "MESSAGE FOR Rook FROM AURELON:", "Your superb piloting was dampened by the loss of"},
      {950, "MESSAGE FROM AURELON:", "Being a skilled pilot, you ejected in time"},
      {750, "MESSAGE FROM AURELON:", "Being a skilled pilot, you ejected in time"},
      {700, "MESSAGE FROM AURELON:", "We were able to recover you in an Imperial"},
      {500, "MESSAGE FROM AURELON:", "We were able to recover you in an Imperial"},
      {450, "MESSAGE FROM AURELON:", "You are lucky the Empire makes such proficient"},
      {250, "MESSAGE FROM AURELON:", "You are lucky the Empire makes such proficient"},
      {200, "MESSAGE FROM AURELON:", "You have disgraced the Empire.  Your service"},
      {0, "MESSAGE FROM AURELON:", "You have disgraced the Empire.  Your service"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    HeadlessRun run("");
    EXPECT_EQ(run.Run([&](Console& console) { RunDebriefing(console, c.score, "Rook"); }), 3);
    ASSERT_EQ(run.screen().mode, ScreenMode::Graphics640x480);
    // One cell more than the text is read and must be blank, so that a longer line with the same
    // start does not pass.
    EXPECT_EQ(TextAt(run.screen(), 5, 10, static_cast<int>(c.headLine.size()) + 1), c.headLine + " ");
    EXPECT_EQ(TextAt(run.screen(), 6, 10, static_cast<int>(c.firstBodyLine.size()) + 1),
              c.firstBodyLine + " ");
  }
}

}  // namespace
}  // namespace zef
