/*
 * Plays recordings back and prints them as links. A replay link or a file is first reduced to
 * script text, then parsed, and the end it states is read from that same text. Playback runs
 * headless when an output folder is given and in a window otherwise. Both ways give a time and a
 * status, which are held against the recorded end if there is one. Input that cannot be read,
 * parsed or made into a link gives exit status 2.
 */
#include "app/replays.h"

#include <iostream>
#include <string_view>

#include "app/run_headless.h"
#include "app/run_window.h"
#include "host/headless/headless_host.h"
#include "host/script/deflated_link.h"
#include "host/script/replay_link.h"

namespace zef {

namespace {

// The result is a view into the caller's characters, so the string behind `s` must outlive it.
// Text of blanks alone gives an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::string_view(" \t\r\n").find(s.front()) != std::string_view::npos) s.remove_prefix(1);
  while (!s.empty() && std::string_view(" \t\r\n").find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}

// The script and the name its messages go by.
struct ReplayText {
  std::string text;
  std::string source;
};

// The argument itself is tried as a link first, so a path that passes for a link is not opened as
// a file.
Result<ReplayText> ReplayTextOf(const std::string& linkOrFile) {
  if (IsReplayLink(linkOrFile)) {
    Result<std::string> text = ReplayLinkScript(Trim(linkOrFile));
    if (!text) return Failure{text.Error()};
    return ReplayText{std::move(*text), "replay link"};
  }
  Result<std::string> file = ReadScriptFile(linkOrFile);
  if (!file) return Failure{file.Error()};
  // A file of one line that is a link holds the link; anything else is a script.
  const std::string_view held = Trim(*file);
  // Trimming has removed the line breaks at both ends, so a link followed by a newline still
  // counts; a break left inside means more than one line, and the text goes on as a script.
  if (IsReplayLink(held) && held.find('\n') == std::string_view::npos) {
    Result<std::string> text = ReplayLinkScript(held);
    if (!text) return Failure{linkOrFile + ": " + text.Error()};
    return ReplayText{std::move(*text), linkOrFile + "'s replay link"};
  }
  return ReplayText{std::move(*file), linkOrFile};
}

}  // namespace

Result<Replay> ReadReplay(const std::string& linkOrFile) {
  const Result<ReplayText> replay = ReplayTextOf(linkOrFile);
  if (!replay) return Failure{replay.Error()};
  Result<Script> script = ParseScript(replay->text, replay->source);
  if (!script) return Failure{script.Error()};
  return Replay{std::move(*script), RecordedEnd(replay->text)};
}

int RunReplay(const CommandLine& line) {
  Result<Replay> replay = ReadReplay(*line.replay);
  if (!replay) {
    std::cerr << "zefpilot: " << replay.Error() << "\n";
    return 2;
  }
  RunEnd ended;
  if (line.outDir) {
    ended = PlayHeadless(std::move(replay->script), line);
  } else {
    // Both values must be read before the script is moved into the host below. What the recording
    // states wins over the command line.
    const Micros start = replay->script.startTimeOfDay.value_or(line.startTimeOfDay);
    const double speed = replay->script.speed.value_or(line.speed);
    // The recording's keys as a headless run would take them; the window only paces them.
    HeadlessHost keys(std::move(replay->script), {kForever, std::nullopt});
    const WindowEnd window = ReplayInWindow(line, keys, start, speed);
    // A player who leaves before the end has nothing to compare.
    if (!window.outcome || window.outcome->quit) return window.status;
    ended = {window.outcome->at, window.outcome->status};
  }
  // A recording without an end has nothing to be held against, so the run's own status stands. On
  // a mismatch 1 is returned whatever that status was.
  if (replay->end) {
    if (const Result<void> same = CheckEnd(*replay->end, ended); !same) {
      std::cerr << "zefpilot: " << same.Error() << "\n";
      return 1;
    }
  }
  return ended.status;
}

int PrintReplayLink(const CommandLine& line) {
  const Result<std::string> text = ReadScriptFile(*line.share);
  if (!text) {
    std::cerr << "zefpilot: " << text.Error() << "\n";
    return 2;
  }
  const Result<Script> script = ParseScript(*text, *line.share);
  if (!script) {
    std::cerr << "zefpilot: " << script.Error() << "\n";
    return 2;
  }
  const Result<std::string> fragment = ReplayFragment(*script, RecordedEnd(*text));
  if (!fragment) {
    std::cerr << "zefpilot: no replay link of " << *line.share << ": " << fragment.Error() << "\n";
    return 2;
  }
  // Only the link goes to standard output; messages go to standard error, so the output can be
  // piped as it is.
  std::cout << line.page.value_or(DefaultPageAddress()) << *fragment << "\n";
  return 0;
}

}  // namespace zef
