#include "app/run_window.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>

#include "frontend/program.h"
#include "records/hall_of_fame_commands.h"
#include "records/recent_runs.h"

namespace zef {

namespace {

// The desktop's time of day, to the hundredth the DOS clock keeps, so that a recording can say it exactly.
Micros LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond =
      std::chrono::duration_cast<std::chrono::microseconds>(now - std::chrono::system_clock::from_time_t(seconds))
          .count();
  const Micros second = (static_cast<Micros>(local.tm_hour) * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59);
  return second * 1'000'000 + std::clamp<Micros>(sinceSecond, 0, 999'999) / 10'000 * 10'000;
}

WindowSettings Settings(const CommandLine& line, Micros startTimeOfDay, double speed) {
  WindowSettings settings;
  settings.video = {line.scale, line.fullscreen, line.integerScale};
  settings.startTimeOfDay = startTimeOfDay;
  settings.speed = speed;
  settings.volume = line.volume;
  settings.mute = line.mute;
  return settings;
}

// Plays in a window, or says why there is none.
WindowEnd InWindow(const WindowSettings& settings, const ProgramBody& program, const WhenOpen& ready) {
  Result<WindowEnd> end = PlayInWindow(settings, program, ready);
  if (!end) {
    std::cerr << "zefpilot: cannot open a window (" << end.Error()
              << "); to run without one, use --script FILE (see --help)\n";
    return {};
  }
  return *end;
}

}  // namespace

int RunWindow(const CommandLine& line, const ProgramBody& program) {
  const WindowSettings settings =
      Settings(line, line.startTimeGiven ? line.startTimeOfDay : LocalTimeOfDay(), line.speed);
  std::unique_ptr<RecordingFile> record, recent;
  const auto openRecordings = [&](WindowSettings& s) {
    if (line.record) {
      Result<std::unique_ptr<RecordingFile>> file = RecordingFile::Create(*line.record);
      if (!file) {
        std::cerr << "zefpilot: " << file.Error() << "\n";
        return false;
      }
      record = std::move(*file);
      s.recordings.push_back(record.get());
    }
    // Every run the player plays is kept; one that cannot be kept is played all the same.
    Result<std::filesystem::path> folder = RecentRunsFolder();
    Result<std::unique_ptr<RecordingFile>> file = folder
                                                      ? OpenRecentRun(*folder, std::time(nullptr))
                                                      : Result<std::unique_ptr<RecordingFile>>(Failure{folder.Error()});
    if (!file) {
      std::cerr << "zefpilot: warning: this run is not kept among the recent ones: " << file.Error() << "\n";
    } else {
      recent = std::move(*file);
      s.recordings.push_back(recent.get());
    }
    return true;
  };
  const WindowEnd end = InWindow(settings, program, openRecordings);
  // A flight flown to its debriefing may enter the hall of fame, as its recording plays it: only from a
  // recording written whole, the recent run's before the player's own.
  std::optional<std::filesystem::path> whole;
  for (std::unique_ptr<RecordingFile>* recording : {&record, &recent}) {
    if (!*recording) continue;
    if (const Result<void> finished = (*recording)->Finish(); !finished) {
      std::cerr << "zefpilot: warning: " << finished.Error() << "\n";
    } else {
      whole = (*recording)->Path();
    }
  }
  if (whole) EnterWindowFlight(end.flight, *whole, std::time(nullptr));
  return end.status;
}

// Start time and speed come as arguments because the recording may override those in `line`. Only
// a pointer to `replay` is stored, so the caller must keep the host alive until this returns.
WindowEnd ReplayInWindow(const CommandLine& line, Host& replay, Micros startTimeOfDay, double speed) {
  WindowSettings settings = Settings(line, startTimeOfDay, speed);
  settings.replay = &replay;
  return InWindow(settings, RunProgram, [](WindowSettings&) { return true; });
}

}  // namespace zef
