/*
 * Takes replay links apart into recordings and builds them from the run to share, while the page
 * does the inflating and deflating in between. To watch, ZefLinkDeflated gives the packed bytes
 * and ZefStartReplay takes them back inflated; to share, ZefSharedRunBytes gives the plain bytes
 * and ZefFragmentOf takes them back deflated. Three small queries return their value directly
 * instead of through Answer or Refuse.
 */
#include "host/web/page_links.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <vector>

#include "host/script/reader.h"
#include "host/script/time_and_speed.h"
#include "host/web/page_answer.h"
#include "host/web/web_run.h"
#include "replay/replay.h"
#include "replay/replay_link.h"

using zef::page::Answer;
using zef::page::Refuse;

EMSCRIPTEN_KEEPALIVE int ZefIsReplayLink(const char* text) { return zef::IsReplayLink(text) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int ZefLinkDeflated(const char* link) {
  zef::Result<std::string> deflated = zef::ReplayLinkDeflated(link);
  return deflated ? Answer(std::move(*deflated)) : Refuse(deflated.Error());
}

EMSCRIPTEN_KEEPALIVE int ZefMaxRecordingBytes() { return static_cast<int>(zef::kMaxRecordingBytes); }

EMSCRIPTEN_KEEPALIVE int ZefStartReplay(const char* bytes, int size, int how) {
  zef::Result<std::string> text =
      zef::ReplayLinkRecording({bytes, static_cast<std::size_t>(size)}, static_cast<zef::Inflated>(how));
  if (!text) return Refuse(text.Error());
  zef::Result<zef::Replay> replay = zef::ReplayOfRecording(*text, "replay link");
  if (!replay) return Refuse(replay.Error());
  // Reached only when the recording was both unpacked and understood, so a refused link sets
  // nothing up to be watched.
  zef::WatchNext(std::move(*replay));
  return Answer(std::move(*text));
}

EMSCRIPTEN_KEEPALIVE int ZefRecordingStartsAt(const char* script, const char* timeOfDay) {
  const zef::Result<zef::Script> read = zef::ParseScript(script, "the replay");
  const std::optional<zef::Micros> start = zef::ParseTimeOfDay(timeOfDay);
  // A script or time that does not parse counts as no rather than as an error, and is never
  // dereferenced. The times must match to the microsecond.
  return read && start && zef::ScriptOptions(*read, {}).startTimeOfDay == *start ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int ZefSharedRunBytes() {
  const std::optional<zef::RunToShare> run = zef::SharedRun();
  if (!run) return Refuse("no flight has been flown yet");
  zef::Result<zef::Script> script = zef::ParseScript(run->recording, "the run to share");
  if (!script) return Refuse(script.Error());
  const zef::Result<std::vector<std::string>> parts = zef::ReplayLinkBytes(*script, run->end);
  if (!parts) return Refuse(parts.Error());
  std::string bytes;
  // The parts are joined in order with nothing between them.
  for (const std::string& part : *parts) bytes += part;
  return Answer(std::move(bytes));
}

EMSCRIPTEN_KEEPALIVE int ZefFragmentOf(const char* deflated, int size) {
  zef::Result<std::string> fragment = zef::ReplayLinkFragment({deflated, static_cast<std::size_t>(size)});
  return fragment ? Answer(std::move(*fragment)) : Refuse(fragment.Error());
}

EMSCRIPTEN_KEEPALIVE int ZefLatestTrace() {
  const std::string& trace = zef::LatestWebRun().trace;
  // The trace is copied into the answer, so the page may ask for it again.
  return trace.empty() ? Refuse("no run has been traced") : Answer(trace);
}
