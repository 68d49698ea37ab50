#include "host/web/web_run.h"

#include <cstdio>
#include <optional>

#include "console/console.h"
#include "console/program_end.h"
#include "host/headless/headless_host.h"
#include "host/script/recorder.h"
#include "host/web/page_keys.h"
#include "host/web/page_run.h"
#include "host/web/page_sound.h"
#include "host/web/web_host.h"
#include "host/web/web_keys.h"

namespace zef {

namespace {

// The player's run going on: its recording so far and its host.
struct GoingRun {
  const StringSink* recording;
  const WebHost* host;
};

// What lives from one run in the page to the next: the player's latest run, the replay asked for, the
// player's run while it goes on, and the keys, whose keyboard core knows what is held across an end.
struct Session {
  WebRun latest;
  std::optional<Replay> replay;
  std::optional<GoingRun> going;
  KeyboardCore keys{{.inBrowser = true}};
};

Session& TheSession() {
  static Session session;
  return session;
}

// While no program runs: the player's click or tap, or the key that goes on.
page::StartRequest AwaitStart(KeyboardCore& keys) {
  for (;;) {
    if (const page::StartRequest request = page::StartRequested(); request != page::StartRequest::None) return request;
    std::vector<KeyAction> actions;
    page::TakeKeys(keys, actions);
    keys.TakePads(page::ReadPads(), actions);
    bool asked = false;
    for (const KeyAction& action : actions) {
      if (action.kind == KeyAction::Kind::ToggleFullscreen) page::ToggleFullscreen();
      if (action.kind == KeyAction::Kind::GoOn && !asked) {
        page::AskStart(keys.Pads().PadPlayer());
        asked = true;
      }
    }
    if (!asked) page::Sleep(1000);
  }
}

// Whether the run flew a flight, rated at its debriefing: one that a link can share.
bool Flown(const FlightLog& flight) { return flight.score.has_value(); }

// A message of the program's end, also for the console of the browser.
void Tell(const ProgramEnd& end) {
  if (!end.message.empty()) std::fprintf(stderr, "zefpilot: %s\n", end.message.c_str());
}

void PlayersRun(const ProgramBody& program, bool padPlayer) {
  ConsoleOptions options;
  options.startTimeOfDay = page::StartTimeOfDay();
  StringSink recording;
  Recorder recorder({&recording}, options.startTimeOfDay, options.speed);
  StringSink trace;
  if (page::TraceWanted()) options.trace = &trace;
  page::ProgramBegan(false);
  KeyboardCore& keys = TheSession().keys;
  keys.ProgramBegan(false, padPlayer);
  WebHost host(SteadyClock::now(), keys, &recorder);
  Console console(host, options);
  TheSession().going = GoingRun{&recording, &host};
  const ProgramEnd end = RunToEnd(console, program);
  keys.ProgramEnded();
  Tell(end);
  recorder.End({console.Now(), end.status});
  TheSession().going.reset();
  host.Finish(console.Now());
  console.FlushTrace();
  TheSession().latest = {recording.Text(), host.Flight(), trace.Text()};
  page::ProgramEnded(false, {}, Flown(host.Flight()));
}

void Watch(const ProgramBody& program, Replay replay) {
  const ConsoleOptions options = ScriptOptions(replay.script, {});
  // The recording's keys as a headless run takes them; the page only paces them.
  HeadlessHost keys(std::move(replay.script), {kForever});
  page::ProgramBegan(true);
  KeyboardCore& playersKeys = TheSession().keys;
  playersKeys.ProgramBegan(true);
  WebHost host(SteadyClock::now(), playersKeys, nullptr, &keys);
  Console console(host, options);
  const ProgramEnd end = RunToEnd(console, program);
  playersKeys.ProgramEnded();
  const RunEnd ended{console.Now(), end.status};
  host.Finish(console.Now());
  std::string note;
  if (host.Left()) {
    note = "You left the replay.";
  } else if (!replay.end) {
    Tell(end);
    note = "The recording ends here" + (end.message.empty() ? std::string(".") : ": " + end.message + ".");
  } else if (const Result<void> same = CheckEnd(*replay.end, ended); !same) {
    Tell(end);
    note = "This replay did not end as its flight did: " + same.Error() + ".";
  } else if (ended.status == kWaitingForAKey) {
    // Shared at the debriefing: the recording ends as the program waits there for a key.
    note = "The replay has ended where its flight was shared.";
  } else {
    note = "The replay has ended as the flight did.";
  }
  page::ProgramEnded(true, note, true);
}

}  // namespace

const WebRun& LatestWebRun() { return TheSession().latest; }

void WatchNext(Replay replay) { TheSession().replay = std::move(replay); }

std::optional<RunToShare> SharedRun() {
  const Session& session = TheSession();
  if (session.going) {
    std::optional<RunEnd> end = session.going->host->ShareableEnd();
    if (end) return RunToShare{session.going->recording->Text(), end};
  }
  if (!Flown(session.latest.flight)) return std::nullopt;
  return RunToShare{session.latest.recording, RecordedEnd(session.latest.recording)};
}

int RunWeb(const ProgramBody& program) {
  page::DescribeKeys(GameCodes(), TouchButtons());
  page::DescribeSound();
  for (;;) {
    const page::StartRequest request = AwaitStart(TheSession().keys);
    Session& session = TheSession();
    if (request == page::StartRequest::Replay && session.replay) {
      Replay replay = std::move(*session.replay);
      session.replay.reset();
      Watch(program, std::move(replay));
    } else {
      PlayersRun(program, request == page::StartRequest::ByPad);
    }
  }
}

}  // namespace zef
