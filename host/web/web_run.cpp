#include "host/web/web_run.h"

#include <emscripten.h>

#include <cstdio>
#include <optional>

#include "console/console.h"
#include "console/program_end.h"
#include "host/headless/headless_host.h"
#include "host/script/recorder.h"
#include "host/web/page.h"
#include "host/web/page_answer.h"
#include "host/web/web_host.h"
#include "host/web/web_keys.h"
#include "replay/replay.h"
#include "replay/replay_link.h"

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

// A message of the program's end, also for the console of the browser.
void Tell(const ProgramEnd& end) {
  if (!end.message.empty()) std::fprintf(stderr, "zefpilot: %s\n", end.message.c_str());
}

void PlayersRun(const ProgramBody& program, bool padPlayer) {
  ConsoleOptions options;
  options.startTimeOfDay = page::LocalTimeOfDay();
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
  page::ProgramEnded(false, {});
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
  if (host.LeftReplay()) {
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
  page::ProgramEnded(true, note);
}

}  // namespace

const WebRun& LatestWebRun() { return TheSession().latest; }

int RunWeb(const ProgramBody& program) {
  page::DescribeKeys(GameCodes(), TouchButtons());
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

// The replay link's steps that are the program's; page.js inflates and deflates between them with the
// browser's own streams. Each answers through ZefAnswerData (page_answer.h).

// The deflated bytes of `link`, or why the link is refused.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefLinkDeflated(const char* link) {
  zef::Result<std::string> deflated = zef::ReplayLinkDeflated(link);
  return deflated ? zef::page::Answer(std::move(*deflated)) : zef::page::Refuse(deflated.Error());
}

// How many bytes a link's recording may inflate to.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefMaxRecordingBytes() { return static_cast<int>(zef::kMaxRecordingBytes); }

// The recording that a link's `size` inflated bytes at `bytes` hold, as a script: it becomes the replay
// that the next start of a program plays. Refused as the command line refuses a bad script.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefStartReplay(const char* bytes, int size) {
  zef::Result<std::string> text = zef::ReplayLinkRecording({bytes, static_cast<std::size_t>(size)});
  if (!text) return zef::page::Refuse(text.Error());
  zef::Result<zef::Replay> replay = zef::ReplayOfRecording(*text, "replay link");
  if (!replay) return zef::page::Refuse(replay.Error());
  zef::TheSession().replay = std::move(*replay);
  return zef::page::Answer(std::move(*text));
}

// The bytes of the player's run to share, to be deflated into a link: the run going on when it stands
// at its debriefing, else the latest run; refused when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefSharedRunBytes() {
  const zef::Session& session = zef::TheSession();
  std::string recording;
  std::optional<zef::RunEnd> end;
  if (session.going && (end = session.going->host->ShareableEnd())) {
    recording = session.going->recording->Text();
  } else {
    recording = session.latest.recording;
    end = zef::RecordedEnd(recording);
  }
  if (recording.empty()) return zef::page::Refuse("no flight has been flown yet");
  zef::Result<zef::Script> script = zef::ParseScript(recording, "the run to share");
  if (!script) return zef::page::Refuse(script.Error());
  const zef::Result<std::vector<std::string>> parts = zef::ReplayLinkBytes(*script, end);
  if (!parts) return zef::page::Refuse(parts.Error());
  std::string bytes;
  for (const std::string& part : *parts) bytes += part;
  return zef::page::Answer(std::move(bytes));
}

// The trace of the player's latest run, when the page asked for one.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefLatestTrace() {
  const std::string& trace = zef::TheSession().latest.trace;
  return trace.empty() ? zef::page::Refuse("no run has been traced") : zef::page::Answer(trace);
}

// The fragment of a link that carries the `size` deflated bytes at `deflated`.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefFragmentOf(const char* deflated, int size) {
  zef::Result<std::string> fragment = zef::ReplayLinkFragment({deflated, static_cast<std::size_t>(size)});
  return fragment ? zef::page::Answer(std::move(*fragment)) : zef::page::Refuse(fragment.Error());
}
