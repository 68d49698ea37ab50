#pragma once

#include <string>

namespace zef {

// Thrown to end the program: by EndProgram, by a fault, or by a host that must stop the run.
// It unwinds to main, so destructors run and the host restores itself on the way out.
struct ProgramEnd {
  int status = 0;
  std::string message;  // for the user on stderr; empty when the program ended as it should
};

}  // namespace zef
