#pragma once

#include <ctime>
#include <filesystem>
#include <memory>

#include "console/result.h"
#include "records/recording_file.h"

namespace zef {

// The player's own recordings: every window run is written into runs/ of the data folder, and only the
// latest few are kept.
inline constexpr int kRecentRuns = 10;

// $XDG_DATA_HOME/zefpilot/runs, or ~/.local/share/zefpilot/runs; fails when neither variable says where.
Result<std::filesystem::path> RecentRunsFolder();

// Creates the recording of a run that starts at `now` in `folder`, readable by the player alone, and
// deletes the oldest recordings beyond the latest kRecentRuns. A run is named NNNNNN-YYYYMMDD-HHMMSS.zs:
// its number in the order the runs were made, one past the highest in the folder (taken under the
// folder's lock, runs.lock beside it, so that two windows never take the same), then the local time it
// began, for the player's eyes. The runs are ordered by their numbers, never by the clock, which may
// have been wrong or gone back an hour; runs named by the time alone (YYYYMMDD-HHMMSS.zs, as a zefpilot
// before the numbers named them) come before every numbered one. A run still being written, this
// one or another window's, is never deleted; one that could not be written whole is removed when it
// is finished.
Result<std::unique_ptr<RecordingFile>> OpenRecentRun(const std::filesystem::path& folder, std::time_t now);

}  // namespace zef
