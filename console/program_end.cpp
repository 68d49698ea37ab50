/*
 * Catches the ProgramEnd thrown by the program or by EndProgram and returns it.
 */
#include "console/program_end.h"

#include "console/console.h"

namespace zef {

ProgramEnd RunToEnd(Console& console, const ProgramBody& program) {
  try {
    program(console);
    console.EndProgram();
  } catch (ProgramEnd& end) {
    return std::move(end);
  }
}

}  // namespace zef
