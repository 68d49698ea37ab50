#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/result.h"
#include "records/hall_of_fame.h"

namespace zef {

// A hall of fame that the player imports into the page's from a file another browser exported: read
// once and kept while its flights are checked one by one, as `zefpilot --hall-of-fame --import` checks
// them: each by replaying the recording its link carries headless, before it enters; a flight the file
// gives twice (one recording, whatever its link) is checked once.
class HallImport {
 public:
  // Whether a file of `size` bytes may hold a hall at all: refused before it is read.
  static Result<void> Admissible(std::uint64_t size);
  // The import of the exported hall `text`; fails with what is wrong with the file.
  static Result<HallImport> Read(std::string_view text);

  // The file's flights, line by line.
  std::size_t Count() const { return m_lines.size(); }
  const HallEntry& Flight(std::size_t i) const { return m_lines[i].entry; }
  // Flight `i` with the recording its link carries (or why it carries none), into `hall` when its
  // replay plays to what it claims.
  void Check(std::size_t i, const Result<std::string>& recording, HallOfFame& hall);
  // Flight `i` refused before its recording could be read: `why`.
  void Refuse(std::size_t i, const std::string& why) { Note(i, "refused: " + why); }
  // What became of the file's flights: how many entered, then each one that did not and why.
  std::string Summary() const;

 private:
  void Note(std::size_t i, const std::string& what);

  std::vector<HallLine> m_lines;
  std::vector<std::string> m_recordings;  // of the flights checked, in the order they were
  std::vector<std::size_t> m_checkedLines;
  std::size_t m_entered = 0;
  std::vector<std::string> m_notes;  // each a sentence
};

}  // namespace zef
