#pragma once

#include <filesystem>

#include "console/result.h"

namespace zef {

// The player's data folder: $XDG_DATA_HOME/zefpilot, or ~/.local/share/zefpilot; fails when neither
// variable says where.
Result<std::filesystem::path> DataFolder();

// Makes `folder` and whatever above it is missing, each for the player's eyes alone (as the XDG base
// directory rules ask of the data folder).
Result<void> MakePrivateFolder(const std::filesystem::path& folder);

}  // namespace zef
