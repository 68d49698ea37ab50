#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/result.h"
#include "records/hall_of_fame.h"
#include "replay/replay.h"

namespace zef {

// A hall of fame that the player imports into the page's from a file another browser exported: read
// once, and kept while its flights are checked one by one, each by replaying its recording headless,
// before it enters. A flight that the file holds twice is checked once.
class HallImport {
 public:
  // An exported hall of ten flights with links of the longest kind takes about 660 KB.
  static constexpr std::uint64_t kMaxBytes = 1024 * 1024;

  // Whether a file of `size` bytes may be imported at all: refused before it is read.
  static Result<void> Admissible(std::uint64_t size);
  // The import of the exported hall `text`; fails with what is wrong with the file.
  static Result<HallImport> Read(std::string_view text);

  // The flights to check, the ten best that the file claims, each once.
  std::size_t Count() const { return m_flights.size(); }
  const HallEntry& Flight(std::size_t i) const { return m_flights[i]; }
  // Flight `i` replayed as `replay` says (or the reason it cannot be): into `hall` when it plays to
  // what it claims.
  void Check(std::size_t i, Result<Replay> replay, HallOfFame& hall);
  // Flight `i` refused before it could be replayed: `why`.
  void Refuse(std::size_t i, const std::string& why);
  // What became of the file's flights: how many entered, then each one refused and why.
  std::string Summary() const;

 private:
  std::size_t m_lines = 0;  // the flights the file holds, twice or not
  std::vector<HallEntry> m_flights;
  std::size_t m_entered = 0;
  std::vector<std::string> m_refused;  // each a sentence
};

}  // namespace zef
