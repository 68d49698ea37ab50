#pragma once

#include <filesystem>
#include <string_view>

#include "console/result.h"

namespace zef {

// Puts `text` in place of `file` as a database commits: written whole into a new file of its own beside
// it (a name no other writer takes, made with O_EXCL, for the player's eyes alone), flushed to the disk,
// renamed over the old one, and the folder flushed; so that a crash or a power cut leaves the old file or
// the new one, never a part of either. A failure leaves the old file as it was and says why, naming the
// file as "the `kind` FILE". The caller holds the lock that keeps every other writer out; a new file
// that a writer killed before its rename left behind goes then.
Result<void> ReplaceFileWhole(const std::filesystem::path& file, std::string_view text, std::string_view kind);

}  // namespace zef
