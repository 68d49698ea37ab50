#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/result.h"
#include "host/headless/headless_host.h"

namespace zef {

struct CommandLine {
  std::optional<std::string> script;  // run headless with keys from this file
  std::optional<std::string> outDir;
  std::optional<std::string> record;  // window runs: write the keys as a script
  std::optional<std::string> replay;  // play a replay link, or a file that holds a recording or a link
  std::optional<std::string> share;   // print the replay link of this recording
  std::optional<std::string> page;    // the page's address that --share puts before the link's fragment
  bool hallOfFame = false;            // list the hall of fame
  std::optional<std::string> importFile;  // with hallOfFame: merge this exported hall into it
  std::optional<std::string> send;        // send this link or recording to everyone's hall of fame
  bool challenge = false;                 // play the flight of the day, from --server
  std::optional<std::string> server;      // everyone's hall of fame: zefpilot-server's address
  Micros startTimeOfDay = kDefaultStartTimeOfDay;
  bool startTimeGiven = false;
  Micros maxTime = kDefaultMaxTime;
  double speed = 1.0;
  bool speedGiven = false;
  int scale = 0;  // 0: about three times 320 x 240
  bool fullscreen = false;
  bool integerScale = false;
  int volume = 50;
  bool mute = false;
  bool help = false;
  bool version = false;
};

// Reads the arguments (without the program name); fails with a message when they make no sense.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);

const char* UsageText();

// The page's address that --share puts before a link's fragment when --page gives none.
const char* DefaultPageAddress();

}  // namespace zef
