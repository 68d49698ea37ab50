/*
 * Reads the command line, runs the one mode it asks for and returns that mode's exit status. A bad
 * command line gives 2, and an exception that escapes a mode gives 1.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/hall_client.h"
#include "app/replays.h"
#include "app/run_headless.h"
#include "app/run_window.h"
#include "console/font_licence.h"
#include "frontend/program.h"
#include "records/hall_of_fame_commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const zef::Result<zef::CommandLine> line = zef::ParseCommandLine(args);
  if (!line) {
    std::cerr << "zefpilot: " << line.Error() << "\nTry 'zefpilot --help' for more information.\n";
    return 2;
  }
  // Help and version come before the modes, so "--help --script FILE" prints the help and plays
  // nothing.
  if (line->help) {
    std::cout << zef::UsageText();
    return 0;
  }
  if (line->version) {
    std::cout << "zefpilot " ZEF_VERSION "\n" << zef::kLicenceNotice;
    return 0;
  }
  try {
    if (line->script) return zef::RunHeadless(*line);
    if (line->share) return zef::PrintReplayLink(*line);
    // Has to stand before the plain listing, whose test is also true when --import is given.
    if (line->hallOfFame && line->importFile) return zef::ImportHallOfFame(*line->importFile);
    if (line->hallOfFame) return zef::ListHallOfFame(line->page.value_or(zef::DefaultPageAddress()));
    if (line->replay) return zef::RunReplay(*line);
    if (line->send) return zef::SendToHall(*line);
    if (line->challenge) {
      const zef::Result<zef::Micros> start = zef::FlightOfTheDayStart(*line->server);
      if (!start) {
        std::cerr << "zefpilot: " << start.Error() << "\n";
        return 1;
      }
      zef::CommandLine today = *line;
      today.startTimeOfDay = *start;
      // Without this RunWindow would take the local time of day and ignore the one from the hall.
      today.startTimeGiven = true;
      return zef::RunWindow(today, zef::RunProgram);
    }
    return zef::RunWindow(*line, zef::RunProgram);
  } catch (const std::exception& e) {
    std::cerr << "zefpilot: " << e.what() << "\n";
    return 1;
  }
}
