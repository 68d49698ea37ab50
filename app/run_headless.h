#pragma once

#include "app/command_line.h"

namespace zef {

// Plays the program with keys from a script, in virtual time; returns the exit status.
int RunHeadless(const CommandLine& line);

}  // namespace zef
