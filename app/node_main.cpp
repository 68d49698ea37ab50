// The web build's headless run under node: the same command line and files as `zefpilot --script`, so
// that a run can be compared with the native one byte for byte.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_headless.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const zef::Result<zef::CommandLine> line = zef::ParseCommandLine(args);
  if (!line || !line->script) {
    std::cerr << "zefpilot.js: " << (line ? "this build runs scripts only: --script FILE [--out DIR]" : line.Error())
              << "\n";
    return 2;
  }
  try {
    return zef::RunHeadless(*line);
  } catch (const std::exception& e) {
    std::cerr << "zefpilot.js: " << e.what() << "\n";
    return 1;
  }
}
