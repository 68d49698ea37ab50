/*
 * Judges one finished game from its exit status and three texts. The checks run in a fixed order
 * and share one Verdict, which keeps the first failure and still collects the score, the message
 * and the machine time after it. The scores are read before the debriefing, because the message is
 * judged against the last score accepted.
 */
#include "soak/check.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace zef::testing {

namespace {

// A line that only the message for that score shows.
constexpr std::array<std::pair<int, std::string_view>, 7> kMessages = {{
    {2000, "FROM LORD MORAX TELUN:"},
    {1500, "have earned you the rank of Wing Commander."},
    {1000, "are from this day forth, an Ace."},
    {750, "and you have been promoted to Lieutenant "},
    {500, "We were able to recover you in an Imperial"},
    {250, "You are lucky the Empire makes such proficient"},
    {0, "You have disgraced the Empire."},
}};

// The table runs from the highest score down, so the first entry reached is the right one: 1050
// passes over 2000 and 1500 and gives 1000.
int MessageFor(int score) {
  for (const auto& [least, line] : kMessages) {
    if (score >= least) return least;
  }
  return 0;
}

std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }

// The line of `text` that holds `what`.
std::string LineWith(std::string_view text, std::string_view what) {
  const std::size_t at = text.find(what);
  const std::size_t begin = text.rfind('\n', at);
  return FirstLine(text.substr(begin == std::string_view::npos ? 0 : begin + 1));
}

}  // namespace

Verdict Check(int status, std::string_view errors, std::string_view trace, std::string_view screenJson) {
  Verdict verdict;
  verdict.status = status;
  // Only the first reason is kept, so the order of the checks ranks them: a sanitizer report wins
  // over the exit status it may have caused.
  auto fail = [&](std::string why) {
    if (verdict.failure.empty()) verdict.failure = std::move(why);
  };

  if (const std::size_t t = screenJson.find("\"t\":"); t != std::string_view::npos) {
    // The slice is copied into a string because strtod needs a terminating null, which a
    // string_view does not promise.
    verdict.machineSeconds = std::strtod(std::string(screenJson.substr(t + 4, 32)).c_str(), nullptr);
  }
  for (std::string_view report : {"Sanitizer", "runtime error:"}) {
    if (errors.find(report) != std::string_view::npos) fail("sanitizer report: " + LineWith(errors, report));
  }
  if (status != 0 && status != 3 && status != 4) {
    fail("exit status " + std::to_string(status) + ": " + FirstLine(errors));
  }
  if (screenJson.empty() || trace.empty()) fail("no screen.json or trace.jsonl written");
  if (status == 0 && screenJson.find("\"mode\":\"Text80x25\"") == std::string_view::npos) {
    fail("ended in a graphics mode");
  }

  // Each status line shows the score.
  constexpr std::string_view kStatusScore = "\"op\":\"PrintNumber\",\"args\":[";
  for (std::size_t at = trace.find(kStatusScore); at != std::string_view::npos; at = trace.find(kStatusScore, at)) {
    // Stepping past the match also makes the next search move on.
    at += kStatusScore.size();
    const double shown = std::strtod(std::string(trace.substr(at, 32)).c_str(), nullptr);
    if (shown < 0 || shown > 2000 || std::fmod(shown, 50) != 0) {
      fail("a score of " + std::to_string(shown));
      // Stopping here leaves the last good score in the verdict.
      break;
    }
    const int score = static_cast<int>(shown);
    if (verdict.score && score < *verdict.score) {
      fail("the score fell from " + std::to_string(*verdict.score) + " to " + std::to_string(score));
    }
    verdict.score = score;
  }

  for (const auto& [least, line] : kMessages) {
    if (trace.find(line) == std::string_view::npos) continue;
    if (verdict.message) fail("two debriefing messages");
    verdict.message = least;
  }
  if (verdict.message) {
    // The last hits before the end may not have reached the status line yet.
    const int shown = verdict.score.value_or(-1);
    if (shown < 0) {
      fail("a debriefing without a flight");
    } else if (*verdict.message != MessageFor(shown) && *verdict.message != MessageFor(shown + 50) &&
               *verdict.message != MessageFor(shown + 100)) {
      fail("the message for " + std::to_string(*verdict.message) + " after a score of " + std::to_string(shown));
    }
  } else if (status == 0 && verdict.score) {
    fail("a flight that ended the program without a debriefing");
  }
  return verdict;
}

}  // namespace zef::testing
