#include "host/web/hall_import.h"

#include <algorithm>

namespace zef {

namespace {

std::string Who(const HallEntry& entry) {
  return "The flight of " + entry.pilotName + " (" + std::to_string(static_cast<int>(entry.score)) + " points)";
}

}  // namespace

Result<void> HallImport::Admissible(std::uint64_t size) {
  if (size <= kMaxBytes) return {};
  return Failure{"the file holds " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxBytes) +
                 " an exported hall of fame takes: it is no hall of fame"};
}

Result<HallImport> HallImport::Read(std::string_view text) {
  if (const Result<void> admissible = Admissible(text.size()); !admissible) return Failure{admissible.Error()};
  const Result<std::vector<HallOfFame::Line>> lines = HallOfFame::Lines(text);
  if (!lines) return Failure{lines.Error()};
  HallImport import;
  import.m_lines = lines->size();
  // The file's own ranking, of its flights each once (by its recording): the ten best it claims.
  HallOfFame claimed;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const HallOfFame::Line& line = (*lines)[i];
    const auto first = std::find_if(lines->begin(), lines->begin() + static_cast<std::ptrdiff_t>(i),
                                    [&](const HallOfFame::Line& l) { return l.entry.link == line.entry.link; });
    if (first != lines->begin() + static_cast<std::ptrdiff_t>(i)) {
      import.m_refused.push_back(Who(line.entry) + " on line " + std::to_string(line.number) +
                                 " is the flight of line " + std::to_string(first->number) + " again.");
      continue;
    }
    claimed.Enter(line.entry);
  }
  import.m_flights = claimed.Entries();
  const std::size_t left = lines->size() - import.m_refused.size() - import.m_flights.size();
  if (left > 0) {
    import.m_refused.push_back(std::to_string(left) + (left == 1 ? " flight is" : " flights are") +
                               " not among the ten best that the file claims.");
  }
  return import;
}

void HallImport::Check(std::size_t i, Result<Replay> replay, HallOfFame& hall) {
  const HallEntry& entry = m_flights[i];
  if (!replay) return Refuse(i, replay.Error());
  if (const Result<void> checked = CheckEntry(entry, std::move(replay->script)); !checked) {
    return Refuse(i, checked.Error());
  }
  hall.Enter(entry);
  ++m_entered;
}

void HallImport::Refuse(std::size_t i, const std::string& why) {
  m_refused.push_back(Who(m_flights[i]) + " is refused: " + why + ".");
}

std::string HallImport::Summary() const {
  std::string summary = std::to_string(m_entered) + " of " + std::to_string(m_lines) + " flights imported.";
  for (const std::string& refused : m_refused) summary.append("\n").append(refused);
  return summary;
}

}  // namespace zef
