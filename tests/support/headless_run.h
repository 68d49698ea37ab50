#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "host/headless/headless_host.h"

namespace zef::testing {

// A console on the headless host, driven by a script given as text, for tests that call the console
// or the game's procedures directly.
class HeadlessRun {
 public:
  explicit HeadlessRun(const std::string& scriptText, Micros maxTime = 600LL * 1'000'000,
                       Micros startTimeOfDay = 12LL * 3600 * 1'000'000);

  Console& console() { return *m_console; }
  HeadlessHost& host() { return *m_host; }
  const Screen& screen() const { return m_console->CurrentScreen(); }
  // The trace so far, one JSON object a line.
  std::vector<std::string> TraceLines() const;

  // Runs `body` (for example RunProgram, or one procedure), turning the end of the program into its
  // exit status; -1 when the body returned.
  int Run(const std::function<void(Console&)>& body);
  // The message that came with the end of the program.
  const std::string& endMessage() const { return m_endMessage; }

 private:
  std::unique_ptr<HeadlessHost> m_host;
  StringSink m_trace;
  std::unique_ptr<Console> m_console;
  std::string m_endMessage;
};

// The whole program from its start, as `zefpilot --script` runs it.
struct ProgramRun {
  int status = -1;
  std::unique_ptr<HeadlessRun> run;
};
ProgramRun RunWholeProgram(const std::string& scriptText, Micros maxTime = 3600LL * 1'000'000);

}  // namespace zef::testing
