/*
 * Runs the whole program on a script and returns the recording of that run as text. A wrapper host
 * sits between the console and the headless host: it passes each call on and hands the events that
 * come back to the recorder. The recorder writes into a string sink, which is read once the end
 * has been recorded.
 */
#include "support/recording.h"

#include <sstream>
#include <stdexcept>

#include "console/console.h"
#include "console/program_end.h"
#include "frontend/program.h"
#include "host/headless/headless_host.h"
#include "host/script/recorder.h"

namespace zef::testing {

namespace {

// The headless host, with each event the program takes written down as the window host writes it.
class RecordingHost final : public Host {
 public:
  RecordingHost(HeadlessHost& host, Recorder& recorder) : m_host(host), m_recorder(recorder) {}

  bool WaitForInput(Micros now, Micros deadline, InputEvent& event) override {
    // A wait that brings no event leaves nothing in the recording.
    if (!m_host.WaitForInput(now, deadline, event)) return false;
    m_recorder.Record(event);
    return true;
  }
  void ShowScreen(const Screen& screen, Micros time) override { m_host.ShowScreen(screen, time); }
  void QueueTone(const ToneSegment& tone) override { m_host.QueueTone(tone); }
  void SilenceSpeaker(Micros time) override { m_host.SilenceSpeaker(time); }

 private:
  // Both are borrowed and must outlive this host; RecordingOf declares them before it.
  HeadlessHost& m_host;
  Recorder& m_recorder;
};

}  // namespace

std::string RecordingOf(const std::string& scriptText) {
  Result<Script> script = ParseScript(scriptText, "script");
  if (!script) throw std::invalid_argument(script.Error());
  ConsoleOptions options;
  options.startTimeOfDay = script->startTimeOfDay.value_or(kDefaultStartTimeOfDay);
  options.speed = script->speed.value_or(1.0);
  StringSink recording;
  // The recorder gets the console's own start time and speed, so the recording describes the run
  // as it was made.
  Recorder recorder({&recording}, options.startTimeOfDay, options.speed);
  HeadlessHost headless(std::move(*script), {kDefaultMaxTime});
  RecordingHost host(headless, recorder);
  Console console(host, options);
  const int status = RunToEnd(console, RunProgram).status;
  recorder.End({console.Now(), status});
  return recording.Text();
}

std::string CommandLines(const std::string& scriptText) {
  std::istringstream in(scriptText);
  std::string lines;
  for (std::string line; std::getline(in, line);) {
    // Only a '#' in the first column marks a comment. Blank lines go too, and each kept line ends
    // in a newline: "# a", "", "b" gives "b\n".
    if (!line.empty() && line[0] != '#') lines += line + "\n";
  }
  return lines;
}

}  // namespace zef::testing
