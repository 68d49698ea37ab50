/*
 * Turns hall-of-fame text handed in by the page into rows, an updated hall or the results of an
 * import. No hall is kept between calls: each one parses the text it is given and answers with new
 * text for the page to hold. Only an import outlives a call, in one static slot: ZefHallImportSize
 * empties it, ZefHallImportRead fills it, ZefHallImportDeflated and ZefHallImportCheck work on one
 * flight by its index, and ZefHallImportSummary reports and empties it again.
 */
#include "host/web/page_hall.h"

#include <emscripten.h>

#include <ctime>
#include <optional>
#include <string>

#include "console/json.h"
#include "host/web/hall_import.h"
#include "host/web/page_answer.h"
#include "host/web/web_run.h"
#include "records/hall_of_fame.h"
#include "replay/replay_link.h"

namespace {

using zef::page::Answer;
using zef::page::Refuse;

// An unreadable hall in storage is started afresh rather than kept from every new flight.
zef::HallOfFame StoredHall(const char* text) {
  zef::Result<zef::HallOfFame> hall = zef::HallOfFame::Read(text);
  return hall ? std::move(*hall) : zef::HallOfFame{};
}

std::optional<zef::HallImport>& TheImport() {
  static std::optional<zef::HallImport> import;
  return import;
}

// Flight `i` of the import going on, or nothing.
bool Importing(int i) { return TheImport() && i >= 0 && static_cast<std::size_t>(i) < TheImport()->Count(); }

}  // namespace

EMSCRIPTEN_KEEPALIVE int ZefHallRows(const char* hall) {
  const zef::HallOfFame stored = StoredHall(hall);
  std::string json = "[";
  for (const zef::HallEntry& e : stored.Entries()) {
    // Before the first row the text is the bracket alone, so a length above 1 means a comma is
    // due; an empty hall gives [].
    if (json.size() > 1) json += ',';
    json += "{\"pilot\":";
    zef::AppendJsonString(json, e.pilotName);
    json += ",\"callsign\":";
    zef::AppendJsonString(json, e.callsign);
    // The rank is taken from the score as stored, not from the whole number shown.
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

EMSCRIPTEN_KEEPALIVE int ZefHallEnterLatest(const char* hall, const char* link) {
  const std::optional<zef::HallEntry> entry =
      zef::EntryOf(zef::LatestWebRun().flight, zef::HallDate(std::time(nullptr)), link);
  if (!entry) return Refuse("the latest run flew no flight to its debriefing");
  zef::HallOfFame updated = StoredHall(hall);
  // On refusal the changed copy is dropped and the page's own text still stands.
  if (!updated.Enter(*entry)) return Refuse("the flight is not among the ten best");
  return Answer(updated.Text());
}

EMSCRIPTEN_KEEPALIVE int ZefHallImportSize(double size) {
  // A new file ends an import still going on, even when its size is then refused.
  TheImport().reset();
  const zef::Result<void> admissible = zef::HallImport::Admissible(static_cast<std::uint64_t>(size));
  return admissible ? Answer({}) : Refuse(admissible.Error());
}

EMSCRIPTEN_KEEPALIVE int ZefHallImportRead(const char* text) {
  zef::Result<zef::HallImport> import = zef::HallImport::Read(text);
  // Until a file has been read successfully the slot stays as it was.
  if (!import) return Refuse(import.Error());
  TheImport() = std::move(*import);
  return Answer(std::to_string(TheImport()->Count()));
}

EMSCRIPTEN_KEEPALIVE int ZefHallImportDeflated(int i) {
  if (!Importing(i)) return Refuse("no import has such a flight");
  zef::Result<std::string> deflated = zef::ReplayLinkDeflated(TheImport()->Flight(static_cast<std::size_t>(i)).link);
  if (deflated) return Answer(std::move(*deflated));
  TheImport()->Refuse(static_cast<std::size_t>(i), deflated.Error());
  return Refuse(deflated.Error());
}

EMSCRIPTEN_KEEPALIVE int ZefHallImportCheck(int i, const char* bytes, int size, int how, const char* hall) {
  if (!Importing(i)) return Refuse("no import has such a flight");
  zef::HallOfFame updated = StoredHall(hall);
  // A recording that cannot be read is passed on as a failed result, for the import to deal with.
  // The answer is 0 whether or not the flight entered, so the page must hand the answered hall to
  // the next call for entries to add up.
  TheImport()->Check(static_cast<std::size_t>(i),
                     zef::ReplayLinkRecording({bytes, static_cast<std::size_t>(size)}, static_cast<zef::Inflated>(how)),
                     updated);
  return Answer(updated.Text());
}

EMSCRIPTEN_KEEPALIVE int ZefHallImportSummary() {
  if (!TheImport()) return Refuse("no hall of fame is being imported");
  // Taken before the reset, which destroys the import; a second call is therefore refused.
  std::string summary = TheImport()->Summary();
  TheImport().reset();
  return Answer(std::move(summary));
}
