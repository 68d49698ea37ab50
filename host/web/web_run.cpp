#include "host/web/web_run.h"

#include <cstdio>

#include "console/program_end.h"
#include "host/web/page.h"
#include "host/web/web_host.h"

namespace zef {

namespace {

page::StartRequest AwaitStart() {
  for (;;) {
    if (const page::StartRequest request = page::StartRequested(); request != page::StartRequest::None) return request;
    page::Sleep(1000);
  }
}

}  // namespace

int RunWeb(const WebProgram& program) {
  for (;;) {
    const page::StartRequest request = AwaitStart();
    ConsoleOptions options;
    options.startTimeOfDay = page::LocalTimeOfDay();
    page::ProgramBegan();
    WebHost host(SteadyClock::now(), request == page::StartRequest::ByPad);
    Console console(host, options);
    try {
      program(console);
    } catch (const ProgramEnd& end) {
      if (!end.message.empty()) std::fprintf(stderr, "zefpilot: %s\n", end.message.c_str());
    }
    host.Finish(console.Now());
    page::ProgramEnded();
  }
}

}  // namespace zef
