/*
 * Reads the text of a hall of fame into a ranked list, writes it back, and checks an entry by
 * playing its recording again. Lines splits and validates the text, and one bad line fails the
 * whole. Read passes each entry through Enter, which alone decides order, repeats and the cut at
 * the tenth place, so a text need not be sorted. EntryOf and CheckEntry convert the logbook's
 * names alike, so an entry and its replay can be compared directly.
 */
#include "records/hall_of_fame.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "console/console.h"
#include "console/cp437.h"
#include "console/program_end.h"
#include "debrief/rating.h"
#include "frontend/program.h"
#include "host/headless/headless_host.h"
#include "host/script/shown_text.h"
#include "replay/replay_link.h"

namespace zef {

namespace {

constexpr std::string_view kHeading = "# ZEF Pilot hall of fame 1";

// The fields are views into `line`, valid only as long as its text is; n tabs give n + 1 fields,
// empty ones included. For the last one `tab` is npos, and substr cuts the huge count to what is
// left.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab - at));
    if (tab == std::string_view::npos) return fields;
    at = tab + 1;
  }
}

// Whole steps of 50 keep the casts to int exact: 1950 passes, 1975 and 2050 do not.
bool IsScore(float score) { return score >= 0 && score <= 2000 && std::fmod(score, 50.0F) == 0; }

std::optional<float> ScoreOf(std::string_view text) {
  // A sign, a space or a point is refused here; a number too big for an int is refused by
  // from_chars below.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int score = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), score);
  if (error != std::errc() || end != text.data() + text.size() || !IsScore(static_cast<float>(score))) {
    return std::nullopt;
  }
  return static_cast<float>(score);
}

// Checks the form, not the calendar. The fixed width with the year first is what lets Enter
// compare dates as plain strings.
bool IsDate(std::string_view date) {
  constexpr std::string_view kForm = "dddd-dd-dd dd:dd";
  if (date.size() != kForm.size()) return false;
  for (std::size_t i = 0; i < date.size(); ++i) {
    if (kForm[i] == 'd' ? (date[i] < '0' || date[i] > '9') : date[i] != kForm[i]) return false;
  }
  return true;
}

// A name as a list or a terminal shows it: UTF-8 without a control character (C0, DEL or C1), not too
// long.
bool IsName(std::string_view name) { return name.size() <= HallOfFame::kMaxNameBytes && IsPlainText(name); }

// A link's fragment holds only what URL-safe base64 and its heading use, so it is safe anywhere.
bool IsLink(std::string_view link) {
  return link.size() <= kMaxLinkPayload + 16 && link.starts_with("#r") && IsReplayLink(link) &&
         std::all_of(link.begin() + 1, link.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                  c == '.';
         });
}

Result<HallEntry> EntryOfLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() != 5) return Failure{"holds " + std::to_string(fields.size()) + " fields, not 5"};
  const std::optional<float> score = ScoreOf(fields[0]);
  if (!score) return Failure{"has no score from 0 to 2000 in steps of 50"};
  if (!IsDate(fields[1])) return Failure{"has no date as YYYY-MM-DD HH:MM"};
  if (!IsName(fields[2]) || !IsName(fields[3])) return Failure{"has a name that no pilot types"};
  if (!IsLink(fields[4])) return Failure{"has no replay link"};
  return HallEntry{std::string(fields[2]), std::string(fields[3]), *score, std::string(fields[1]),
                   std::string(fields[4])};
}

}  // namespace

Result<HallOfFame> HallOfFame::Read(std::string_view text) {
  Result<std::vector<HallLine>> lines = Lines(text);
  if (!lines) return Failure{lines.Error()};
  HallOfFame hall;
  // Enter's answer is dropped: a repeated link or a flight below the tenth place is left out
  // without failing the read.
  for (const HallLine& line : *lines) hall.Enter(line.entry);
  return hall;
}

Result<std::vector<HallLine>> HallOfFame::Lines(std::string_view text) {
  std::vector<HallLine> lines;
  int number = 0;
  // An empty text never enters the loop, so it needs no heading; a last line without a newline
  // ends where the text does.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 1) {
      if (line != kHeading) return Failure{"the hall of fame does not begin with \"" + std::string(kHeading) + "\""};
      continue;
    }
    if (line.empty()) continue;
    Result<HallEntry> entry = EntryOfLine(line);
    if (!entry) return Failure{"line " + std::to_string(number) + " of the hall of fame " + entry.Error()};
    lines.push_back({number, std::move(*entry)});
  }
  return lines;
}

bool HallOfFame::Enter(const HallEntry& entry) {
  const auto same = [&](const HallEntry& other) { return other.link == entry.link; };
  if (std::any_of(m_entries.begin(), m_entries.end(), same)) return false;
  // Finds the first entry that the new one beats: with 900, 700 and 700 held, an 800 goes to index
  // 1, and a 700 goes before the first 700 of a later date, or else to the end.
  const auto place = std::find_if(m_entries.begin(), m_entries.end(), [&](const HallEntry& other) {
    return entry.score > other.score || (entry.score == other.score && entry.date < other.date);
  });
  // With ten held and none beaten, the place is the end, index 10, and the flight is refused.
  // Otherwise a full hall holds eleven for a moment, and the last drops out.
  if (place - m_entries.begin() >= static_cast<std::ptrdiff_t>(kPlaces)) return false;
  m_entries.insert(place, entry);
  if (m_entries.size() > kPlaces) m_entries.pop_back();
  return true;
}

std::string HallOfFame::Text() const {
  std::string text(kHeading);
  text += '\n';
  for (const HallEntry& e : m_entries) {
    text.append(std::to_string(static_cast<int>(e.score))).append("\t").append(e.date).append("\t");
    text.append(e.pilotName).append("\t").append(e.callsign).append("\t").append(e.link).append("\n");
  }
  return text;
}

std::string HallDate(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
  return date;
}

std::string_view RankOf(float score) { return RankName(RateScore(score)); }

std::optional<HallEntry> EntryOf(const FlightLog& log, std::string date, std::string link) {
  if (!log.score) return std::nullopt;
  return HallEntry{Cp437ToUtf8(log.pilotName), Cp437ToUtf8(log.callsign), *log.score, std::move(date), std::move(link)};
}

FlightLog ReplayedFlight(Script recording) {
  // The options are read first, for the next line moves the recording away.
  const ConsoleOptions options = ScriptOptions(recording, {});
  HeadlessHost host(std::move(recording), {kDefaultMaxTime});
  Console console(host, options);
  // However it ended, the logbook tells what the flight came to.
  RunToEnd(console, RunProgram);
  return host.Flight();
}

Result<void> CheckEntry(const HallEntry& entry, Script recording) {
  const FlightLog flown = ReplayedFlight(std::move(recording));
  if (!flown.score) return Failure{"its recording flies no flight to the debriefing"};
  // Scores are compared exactly; the entry's date takes no part in the check.
  if (*flown.score != entry.score) {
    return Failure{"it claims " + std::to_string(static_cast<int>(entry.score)) + " points; its recording plays to " +
                   std::to_string(static_cast<int>(*flown.score))};
  }
  if (Cp437ToUtf8(flown.pilotName) != entry.pilotName || Cp437ToUtf8(flown.callsign) != entry.callsign) {
    return Failure{"its recording was flown by another pilot"};
  }
  return {};
}

}  // namespace zef
