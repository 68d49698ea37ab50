#include "host/sdl/program_thread.h"

#include <pthread.h>

#include <exception>

#include "console/program_end.h"

namespace zef {

ProgramThread::ProgramThread(Host& host, Exchange& exchange, const ConsoleOptions& options, ProgramBody program,
                             std::function<void(const Console&, const ProgramOutcome&)> onEnd)
    : m_thread([&host, &exchange, options, program = std::move(program), onEnd = std::move(onEnd)] {
        // Named apart from the window's thread, for whoever measures either.
        pthread_setname_np(pthread_self(), "zef-program");
        ProgramOutcome outcome;
        try {
          Console console(host, options);
          try {
            program(console);
            console.EndProgram();  // a program that runs off its end ends as EndProgram ends it
          } catch (const ProgramEnd& end) {
            outcome.status = end.status;
            outcome.message = end.message;
          }
          outcome.at = console.Now();
          outcome.quit = exchange.QuitRequested();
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
