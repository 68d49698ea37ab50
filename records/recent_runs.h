#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/result.h"

namespace zef {

// The player's own recordings: every window run is written into runs/ of the data folder, and only the
// latest few are kept.
inline constexpr int kRecentRuns = 10;

// $XDG_DATA_HOME/zefpilot/runs, or ~/.local/share/zefpilot/runs; fails when neither variable says where.
Result<std::filesystem::path> RecentRunsFolder();

// Creates the recording of a run that starts at `now` (local time) in `folder`, as YYYYMMDD-HHMMSS.zs
// (-2, -3, ... after the time when that is taken), readable by the player alone, and deletes the oldest
// recordings beyond the latest kRecentRuns. Returns the new file's path; `out` writes into it.
Result<std::filesystem::path> OpenRecentRun(const std::filesystem::path& folder, std::time_t now, std::ofstream& out);

}  // namespace zef
