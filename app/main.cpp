#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/replays.h"
#include "app/run_headless.h"
#include "app/run_window.h"
#include "frontend/program.h"
#include "records/hall_of_fame_commands.h"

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
    std::cout << "zefpilot " ZEF_VERSION
                 "\n"
                 "Copyright (c) 2026 The ZEF Pilot developers; the code is under the MIT licence.\n"
                 "The program carries glyph data rendered from \"The Ultimate Oldschool PC Font Pack\"\n"
                 "by VileR (Debian's fonts-pc), copyright 2015-2016 VileR, under the Creative Commons\n"
                 "Attribution-ShareAlike 4.0 International licence (CC BY-SA 4.0).\n";
    return 0;
  }
  try {
    if (line->script) return zef::RunHeadless(*line);
    if (line->share) return zef::PrintReplayLink(*line);
    if (line->hallOfFame && line->importFile) return zef::ImportHallOfFame(*line->importFile);
    if (line->hallOfFame) return zef::ListHallOfFame(line->page.value_or(zef::DefaultPageAddress()));
    if (line->replay) return zef::RunReplay(*line);
    return zef::RunWindow(*line, zef::RunProgram);
  } catch (const std::exception& e) {
    std::cerr << "zefpilot: " << e.what() << "\n";
    return 1;
  }
}
