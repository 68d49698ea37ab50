#include "host/live/program_thread.h"

#include <pthread.h>

#include <exception>

namespace zef {

ProgramThread::ProgramThread(Host& host, Exchange& exchange, const ConsoleOptions& options, ProgramBody program,
                             std::function<void(const Console&, const ProgramOutcome&)> onEnd)
    : m_thread([&host, &exchange, options, program = std::move(program), onEnd = std::move(onEnd)] {
        // Named apart from the window's thread, for whoever measures either.
        pthread_setname_np(pthread_self(), "zef-program");
        ProgramOutcome outcome;
        // Nothing may leave the thread: whatever else goes wrong ends the run with its message.
        try {
          Console console(host, options);
          ProgramEnd end = RunToEnd(console, program);
          outcome = {end.status, console.Now(), std::move(end.message), exchange.QuitRequested()};
          if (onEnd) onEnd(console, outcome);
        } catch (const std::exception& e) {
          outcome.status = 1;
          outcome.message = e.what();
        }
        exchange.Finish(std::move(outcome));
      }) {}

ProgramThread::~ProgramThread() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace zef
