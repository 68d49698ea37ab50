/*
 * Finds the player's data folder from the environment and makes folders along with their missing
 * parents.
 */
#include "records/data_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zef {

namespace fs = std::filesystem;

Result<fs::path> DataFolder() {
  // Only an absolute path counts, by the XDG base directory rules.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return fs::path(data) / "zefpilot";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "share" / "zefpilot";
  return Failure{"neither XDG_DATA_HOME nor HOME says where the player's data goes"};
}

Result<void> MakePrivateFolder(const fs::path& folder) {
  std::error_code ec;
  // With `ec` given, a failed look throws nothing and counts as no folder, leaving mkdir to report
  // the reason.
  if (fs::is_directory(folder, ec)) return {};
  // Parents come first; the climb stops at the root, which is its own parent.
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (Result<void> made = MakePrivateFolder(folder.parent_path()); !made) return made;
  }
  // EEXIST counts as success, since another process may make the folder after the look above.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return Failure{"cannot make the folder " + folder.string() + ": " + std::strerror(errno)};
  }
  return {};
}

}  // namespace zef
