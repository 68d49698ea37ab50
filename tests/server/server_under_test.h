#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"

namespace zef::testing {

// The real zefpilot-server (ZEF_SERVER_BINARY) on a free loopback port, its log in `folder`.
class ServerUnderTest {
 public:
  ServerUnderTest(const std::filesystem::path& folder, const std::vector<std::string>& args);

  int Port() const { return m_port; }
  httplib::Client Client() const;
  // Everything it wrote to the standard error so far.
  std::string Log() const;
  // The log once it holds `text`, or as it stands after 10 s: a request's line is written once its
  // answer has gone, so it may come a moment after the answer.
  std::string LogHolding(std::string_view text) const;

  // SIGKILL: the process ends where it stands.
  void Kill();
  // SIGTERM; its exit status.
  int Stop();

 private:
  std::filesystem::path m_log;
  std::unique_ptr<ChildProcess> m_process;
  int m_port = 0;
};

// A new connection to the server's loopback port, as a socket; -1 when none can be made.
int Connect(int port);
// Writes `request` on a new connection as it stands and reads what comes back until the server closes
// the connection, or for `seconds` at most.
std::string Exchange(int port, const std::string& request, double seconds = 10);
// The status of an answer's text, or 0.
int StatusOf(const std::string& answer);

// A work folder for the running test, fresh, under the build tree.
std::filesystem::path TestFolder();

// The replay link (its fragment) of the recording of the whole program's run on `scriptText`.
std::string LinkOf(const std::string& scriptText);

// A flight by `pilot` and `callsign`, started at `start` ("HH:MM:SS.hh"), that reaches its debriefing
// whatever the start: the fighter sweeps left and right across the field until the asteroid strikes it,
// then Space at the crash once the keys typed meanwhile are read, and Esc at the debriefing.
std::string ShortFlight(const std::string& pilot, const std::string& callsign,
                        const std::string& start = "12:00:00.00");

}  // namespace zef::testing
