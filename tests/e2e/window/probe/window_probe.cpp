// Small programs on the real window host, for the tests that need something the game does not do on
// its own or not at a known moment: `zef_window_probe tones|quiet-tones|draw|hang|pad|debriefing [zefpilot
// options]`.
// `pad` is the game itself with a virtual game controller played from the named pipe pad-commands in
// the current folder (see pad_commands.h).
#include <iostream>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/run_window.h"
#include "console/console.h"
#include "debrief/messages.h"
#include "frontend/program.h"
#include "pad_commands.h"

namespace {

// The lasers' falling sweep, after `quiet` seconds (one for the sound device to settle; three for it
// to have gone to sleep), then a second of quiet.
void PlayLaserTones(zef::Console& console, int quiet) {
  console.WaitKeyOrSeconds(quiet);
  for (int frequency = 800; frequency >= 700; frequency -= 20) console.PlayTone(frequency, 0.5f);
  console.WaitKeyOrSeconds(1);
  console.EndProgram();
}

// Draws without end and never waits: a program that only ever calls into the host to spend time.
void DrawForever(zef::Console& console) {
  console.SetScreenMode(zef::ScreenMode::Graphics320x200);
  for (int n = 0;; ++n) {
    const auto x = static_cast<float>(n % 320);
    console.DrawLine(x, 0, x, 199, 1 + n % 15);
    console.DrawCircle(160, 100, static_cast<float>(n % 90), n % 256);
  }
}

// A debriefing's message as a flight ends in one, waiting for a key that leads to the credits: Esc
// pressed there ends them at once.
void Debriefing(zef::Console& console) { zef::ShowAceMessage(console, "Tester"); }

// Never calls into the host again, as a program caught in an endless computation: a quit cannot reach it.
void Hang(zef::Console&) {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: zef_window_probe tones|quiet-tones|draw|hang|pad|debriefing [zefpilot options]\n";
    return 2;
  }
  const std::string mode = argv[1];
  const zef::Result<zef::CommandLine> line = zef::ParseCommandLine(std::vector<std::string>(argv + 2, argv + argc));
  if (!line) {
    std::cerr << "zef_window_probe: " << line.Error() << "\n";
    return 2;
  }
  if (mode == "tones") return zef::RunWindow(*line, [](zef::Console& console) { PlayLaserTones(console, 1); });
  if (mode == "quiet-tones") return zef::RunWindow(*line, [](zef::Console& console) { PlayLaserTones(console, 3); });
  if (mode == "draw") return zef::RunWindow(*line, DrawForever);
  if (mode == "hang") return zef::RunWindow(*line, Hang);
  if (mode == "debriefing") return zef::RunWindow(*line, Debriefing);
  if (mode == "pad") {
    zef::testing::StartPadCommands("pad-commands");
    return zef::RunWindow(*line, zef::RunProgram);
  }
  std::cerr << "zef_window_probe: no such probe: " << mode << "\n";
  return 2;
}
