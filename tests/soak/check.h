#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zef::testing {

// What one finished game showed, and whether that is a game that ended as it may.
struct Verdict {
  int status = -1;
  std::optional<int> score;    // the last score on the status line; none when no flight began
  std::optional<int> message;  // the least score that earns the debriefing message shown
  double machineSeconds = 0;
  std::string failure;         // why the game failed; empty when it passed
};

// Checks a game from its exit status, what it wrote on stderr, its trace and its last screen.json:
// the status is 0, 3 (the script ran out while the program waits) or 4 (--max-time); no sanitizer
// spoke; every score shown is a multiple of 50 from 0 to 2000 and none is less than the one before;
// the message suits the score.
Verdict Check(int status, std::string_view errors, std::string_view trace, std::string_view screenJson);

}  // namespace zef::testing
