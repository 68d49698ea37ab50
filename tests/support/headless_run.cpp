/*
 * Parses a script, builds a headless host from it and a console on that host, and lets a test run
 * any body against that console. The program's end arrives as a thrown ProgramEnd, which Run turns
 * into a status and a kept message.
 */
#include "support/headless_run.h"

#include <sstream>
#include <stdexcept>

#include "console/program_end.h"
#include "frontend/program.h"

namespace zef::testing {

HeadlessRun::HeadlessRun(const std::string& scriptText, Micros maxTime, Micros startTimeOfDay) {
  Result<Script> script = ParseScript(scriptText, "script");
  if (!script) throw std::invalid_argument(script.Error());
  ConsoleOptions options;
  // A value in the script wins over the caller's. Both are read here because the script is moved
  // into the host below.
  options.startTimeOfDay = script->startTimeOfDay.value_or(startTimeOfDay);
  options.speed = script->speed.value_or(1.0);
  options.trace = &m_trace;
  m_host = std::make_unique<HeadlessHost>(std::move(*script), HeadlessOptions{maxTime});
  m_console = std::make_unique<Console>(*m_host, options);
}

std::vector<std::string> HeadlessRun::TraceLines() const {
  m_console->FlushTrace();
  std::vector<std::string> lines;
  std::istringstream in(m_trace.Text());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int HeadlessRun::Run(const std::function<void(Console&)>& body) {
  try {
    body(*m_console);
  } catch (const ProgramEnd& end) {
    m_endMessage = end.message;
    return end.status;
  }
  return -1;
}

ProgramRun RunWholeProgram(const std::string& scriptText, Micros maxTime) {
  ProgramRun result;
  // The run is handed back with the status, so its screen and trace can still be read.
  result.run = std::make_unique<HeadlessRun>(scriptText, maxTime);
  result.status = result.run->Run(RunProgram);
  return result;
}

}  // namespace zef::testing
