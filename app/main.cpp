#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_headless.h"
#include "app/run_window.h"
#include "frontend/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const zef::Result<zef::CommandLine> line = zef::ParseCommandLine(args);
  if (!line) {
    std::cerr << "zefpilot: " << line.Error() << "\nTry 'zefpilot --help' for more information.\n";
    return 2;
  }
  if (line->help) {
    std::cout << zef::UsageText();
    return 0;
  }
  if (line->version) {
    std::cout << "zefpilot " ZEF_VERSION "\n";
    return 0;
  }
  try {
    if (line->script) return zef::RunHeadless(*line);
    return zef::RunWindow(*line, zef::RunProgram);
  } catch (const std::exception& e) {
    std::cerr << "zefpilot: " << e.what() << "\n";
    return 1;
  }
}
