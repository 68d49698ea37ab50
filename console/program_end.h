#pragma once

#include <functional>
#include <string>

namespace zef {

class Console;

// Thrown to end the program: by EndProgram, by a fault, or by a host that must stop the run.
// It unwinds to main, so destructors run and the host restores itself on the way out.
struct ProgramEnd {
  int status = 0;
  std::string message;  // for the user on stderr; empty when the program ended as it should
};

using ProgramBody = std::function<void(Console&)>;

// Runs `program` on `console` until it ends, by EndProgram, a fault or its host (the window closed, the
// script ran out), and returns how it ended. A program that runs off its end ends as EndProgram ends it.
ProgramEnd RunToEnd(Console& console, const ProgramBody& program);

}  // namespace zef
