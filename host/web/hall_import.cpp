/*
 * Imports a hall of fame from text, entering a line only once its recording bears it out. Read
 * parses the lines; Check then takes a line's index with its recording, and either enters the
 * flight into the hall or notes why not; Summary reports the count and the notes. Check remembers
 * the recordings it has seen, so the order of the calls decides which of two equal ones counts as
 * the first.
 */
#include "host/web/hall_import.h"

#include <algorithm>

#include "replay/replay.h"

namespace zef {

// Needs only the size, so it can be asked before the text is at hand; a size exactly at the limit
// passes.
Result<void> HallImport::Admissible(std::uint64_t size) {
  if (size <= HallOfFame::kMaxTextBytes) return {};
  return Failure{"the file holds " + std::to_string(size) + " bytes, more than the " +
                 std::to_string(HallOfFame::kMaxTextBytes) +
                 " bytes of the longest hall of fame: it is no hall of fame"};
}

Result<HallImport> HallImport::Read(std::string_view text) {
  if (const Result<void> admissible = Admissible(text.size()); !admissible) return Failure{admissible.Error()};
  Result<std::vector<HallLine>> lines = HallOfFame::Lines(text);
  if (!lines) return Failure{lines.Error()};
  HallImport import;
  import.m_lines = std::move(*lines);
  return import;
}

void HallImport::Note(std::size_t i, const std::string& what) {
  const HallLine& line = m_lines[i];
  // The cast drops the fraction: a score of 99.9 is written as 99 points.
  m_notes.push_back("Line " + std::to_string(line.number) + ": " + line.entry.pilotName + " \u201c" +
                    line.entry.callsign + "\u201d, " + std::to_string(static_cast<int>(line.entry.score)) +
                    " points: " + what + ".");
}

void HallImport::Check(std::size_t i, const Result<std::string>& recording, HallOfFame& hall) {
  const HallEntry& entry = m_lines[i].entry;
  const auto note = [&](const std::string& what) { Note(i, what); };
  if (!recording) return note("refused: " + recording.Error());
  const auto earlier = std::find(m_recordings.begin(), m_recordings.end(), *recording);
  if (earlier != m_recordings.end()) {
    // The two vectors grow together: a match at position 1 of m_recordings was checked for the
    // line at index m_checkedLines[1].
    const std::size_t first = m_checkedLines[static_cast<std::size_t>(earlier - m_recordings.begin())];
    return note("given twice: it is the flight of line " + std::to_string(m_lines[first].number));
  }
  // Remembered before it is verified, so a repeat of a refused recording is noted as given twice.
  m_recordings.push_back(*recording);
  m_checkedLines.push_back(i);
  Result<Replay> replay = ReplayOfRecording(*recording, "replay link");
  if (!replay) return note("refused: " + replay.Error());
  if (const Result<void> checked = CheckEntry(entry, std::move(replay->script)); !checked) {
    return note("refused: " + checked.Error());
  }
  // Looked up before Enter, which may change the entries; it serves only to word the note when
  // Enter declines.
  const bool there = std::any_of(hall.Entries().begin(), hall.Entries().end(),
                                 [&](const HallEntry& e) { return e.link == entry.link; });
  if (hall.Enter(entry)) {
    ++m_entered;
  } else {
    note(there ? "already in the hall of fame" : "not among the ten best");
  }
}

std::string HallImport::Summary() const {
  std::string summary = std::to_string(m_entered) + " of " + std::to_string(m_lines.size()) + " flights imported.";
  for (const std::string& note : m_notes) summary.append("\n").append(note);
  return summary;
}

}  // namespace zef
