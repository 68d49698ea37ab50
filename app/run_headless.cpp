/*
 * Runs the game without a window. RunHeadless reads and parses a script and hands it to
 * PlayHeadless, which replays also use directly; that one sets up the outputs, runs the program to
 * its end, and then writes the final screen and the sound.
 */
#include "app/run_headless.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "console/console.h"
#include "console/program_end.h"
#include "console/stream_sink.h"
#include "frontend/program.h"
#include "host/headless/audio_wav.h"
#include "host/headless/headless_host.h"
#include "host/headless/outputs.h"
#include "host/script/script_file.h"

namespace zef {

RunEnd PlayHeadless(Script script, const CommandLine& line) {
  // Must come before the script is moved into the host.
  ConsoleOptions options = ScriptOptions(script, {line.startTimeOfDay, line.speed, nullptr});

  std::optional<std::filesystem::path> outDir;
  std::ofstream trace;
  // The console's options point to this sink, which writes to `trace`, so both are declared before
  // the console and outlive it.
  StreamSink traceSink(trace);
  if (line.outDir) {
    outDir = *line.outDir;
    std::error_code ec;
    std::filesystem::create_directories(*outDir, ec);
    trace.open(*outDir / "trace.jsonl", std::ios::binary);
    // Checked before the program starts, so an unusable directory costs no run.
    if (ec || !trace) {
      std::cerr << "zefpilot: cannot write into " << *line.outDir << "\n";
      return {0, 1};
    }
    options.trace = &traceSink;
  }

  SnapWriter snap;
  if (outDir) {
    // Holds its own copy of the directory. Without --out the writer stays empty.
    snap = [dir = *outDir](const Screen& screen, Micros at, const std::string& name) {
      return WriteScreenFiles(screen, at, dir, name);
    };
  }
  HeadlessHost host(std::move(script), {line.maxTime, snap});
  Console console(host, options);
  const ProgramEnd end = RunToEnd(console, RunProgram);
  int status = end.status;
  if (!end.message.empty()) std::cerr << "zefpilot: " << end.message << "\n";

  if (outDir) {
    Result<void> written = WriteScreenFiles(console.CurrentScreen(), console.Now(), *outDir, "screen");
    if (written) written = WriteAudioWav(host.Tones(), console.Now(), *outDir / "audio.wav");
    if (!written) {
      std::cerr << "zefpilot: " << written.Error() << "\n";
      // A failed write only replaces a status of 0, so the program's own failure is not hidden.
      if (status == 0) status = 1;
    }
  }
  for (const std::string& problem : host.Problems()) {
    std::cerr << "zefpilot: " << problem << "\n";
    if (status == 0) status = 1;
  }
  return {console.Now(), status};
}

int RunHeadless(const CommandLine& line) {
  const Result<std::string> text = ReadScriptFile(*line.script);
  if (!text) {
    std::cerr << "zefpilot: " << text.Error() << "\n";
    return 2;
  }
  Result<Script> script = ParseScript(*text, *line.script);
  if (!script) {
    std::cerr << script.Error() << "\n";
    return 2;
  }
  return PlayHeadless(std::move(*script), line).status;
}

}  // namespace zef
