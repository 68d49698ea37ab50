// The page's hall of fame: page.js keeps its text in the browser's storage and shows its rows; what an
// entry is, its order and the check of an imported one by replaying it are the program's.
#include <emscripten.h>

#include <string>

#include "console/json.h"
#include "host/web/page_answer.h"
#include "host/web/web_run.h"
#include "records/hall_of_fame.h"
#include "replay/replay.h"

namespace {

using zef::page::Answer;
using zef::page::Refuse;

// An unreadable hall in storage is started afresh rather than kept from every new flight.
zef::HallOfFame StoredHall(const char* text) {
  zef::Result<zef::HallOfFame> hall = zef::HallOfFame::Read(text);
  return hall ? std::move(*hall) : zef::HallOfFame{};
}

}  // namespace

// The hall `hall` with the player's latest flight, flown on `date` and replayed by `link`, in its
// place; refused when no flight was rated or it is not among the best.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefHallEnterLatest(const char* hall, const char* date, const char* link) {
  const std::optional<zef::HallEntry> entry = zef::EntryOf(zef::LatestWebRun().flight, date, link);
  if (!entry) return Refuse("the latest run flew no flight to its debriefing");
  zef::HallOfFame updated = StoredHall(hall);
  if (!updated.Enter(*entry)) return Refuse("the flight is not among the ten best");
  return Answer(updated.Text());
}

// The rows of `hall` as JSON for the page to show: pilot, callsign, score, rank, date and link each.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefHallRows(const char* hall) {
  const zef::HallOfFame stored = StoredHall(hall);
  std::string json = "[";
  for (const zef::HallEntry& e : stored.Entries()) {
    if (json.size() > 1) json += ',';
    json += "{\"pilot\":";
    zef::AppendJsonString(json, e.pilotName);
    json += ",\"callsign\":";
    zef::AppendJsonString(json, e.callsign);
    json += ",\"score\":" + std::to_string(static_cast<int>(e.score)) + ",\"rank\":";
    zef::AppendJsonString(json, zef::RankOf(e.score));
    json += ",\"date\":";
    zef::AppendJsonString(json, e.date);
    json += ",\"link\":";
    zef::AppendJsonString(json, e.link);
    json += '}';
  }
  return Answer(json + "]");
}

// The links of an exported hall's entries, one a line, for the page to inflate; refused with what is
// wrong with the file.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefHallImportLinks(const char* file) {
  const zef::Result<zef::HallOfFame> imported = zef::HallOfFame::Read(file);
  if (!imported) return Refuse(imported.Error());
  std::string links;
  for (const zef::HallEntry& e : imported->Entries()) links.append(e.link).append("\n");
  return Answer(links);
}

// The hall `hall` with entry `index` of the exported `file`, once its recording (the `size` inflated
// bytes at `bytes`) plays to what it claims; refused with why it does not.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefHallAdmit(const char* hall, const char* file, int index, const char* bytes,
                                                 int size) {
  const zef::Result<zef::HallOfFame> imported = zef::HallOfFame::Read(file);
  if (!imported || index < 0 || static_cast<std::size_t>(index) >= imported->Entries().size()) {
    return Refuse("the hall of fame has no such entry");
  }
  const zef::HallEntry& entry = imported->Entries()[static_cast<std::size_t>(index)];
  const std::string who = "the flight of " + entry.pilotName + " (" + std::to_string(static_cast<int>(entry.score)) +
                          " points) is refused: ";
  zef::Result<zef::Replay> replay = zef::ReplayOfLinkBytes({bytes, static_cast<std::size_t>(size)});
  if (!replay) return Refuse(who + replay.Error());
  if (const zef::Result<void> checked = zef::CheckEntry(entry, std::move(replay->script)); !checked) {
    return Refuse(who + checked.Error());
  }
  zef::HallOfFame updated = StoredHall(hall);
  updated.Enter(entry);
  return Answer(updated.Text());
}
