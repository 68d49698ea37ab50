#pragma once

#include <functional>
#include <thread>

#include "console/console.h"
#include "console/program_end.h"
#include "host/live/exchange.h"

namespace zef {

// The program on its own thread, on a console over `host`. When the program ends (by its own end, a
// fault, or the window's quit), the outcome goes to the exchange; `onEnd` runs first, on the program
// thread, with the console as the program left it.
class ProgramThread {
 public:
  ProgramThread(Host& host, Exchange& exchange, const ConsoleOptions& options, ProgramBody program,
                std::function<void(const Console&, const ProgramOutcome&)> onEnd = {});
  ~ProgramThread();
  ProgramThread(const ProgramThread&) = delete;
  ProgramThread& operator=(const ProgramThread&) = delete;

  // Lets the thread go when it did not end in time, so that the process can still exit.
  void Abandon() { m_thread.detach(); }

 private:
  std::thread m_thread;
};

}  // namespace zef
