/*
 * Swaps a file's contents for new text by way of a temporary file beside it. The text is written
 * and flushed under the temporary name before the rename, since otherwise the file's own name
 * could come to stand for data that never reached the disk. The folder is flushed last, once it
 * holds the renamed entry.
 */
#include "records/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zef {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNewMark = ".new-";

// The new files of writers that died before their rename: only the lock's holder makes one.
void RemoveLeftovers(const fs::path& file) {
  const std::string stem = file.filename().string() + std::string(kNewMark);
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // Six is the number of X's that mkostemp fills in: for `scores`, a name such as
    // `scores.new-a1B2c3` goes, while `scores.new-a1` stays.
    if (name.size() == stem.size() + 6 && name.starts_with(stem)) fs::remove(entry.path(), ec);
  }
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = ::write(fd, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so one is given here for the caller to report.
    if (wrote == 0) errno = EIO;
    if (wrote <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// The folder's own entry for the new name reaches the disk only when the folder is flushed too.
bool FlushFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  return flushed;
}

}  // namespace

Result<void> ReplaceFileWhole(const fs::path& file, std::string_view text, std::string_view kind) {
  const auto cannot = [&](int error) {
    return Failure{"cannot write the " + std::string(kind) + " " + file.string() + ": " + std::strerror(error) +
                   " (it stays as it was)"};
  };
  RemoveLeftovers(file);
  std::string fresh = file.string() + std::string(kNewMark) + "XXXXXX";
  const int fd = ::mkostemp(fresh.data(), O_CLOEXEC);  // O_EXCL, mode 0600
  if (fd < 0) return cannot(errno);
  int error = 0;
  // The first error is the one kept: it is read before close can change errno, and close's own
  // error counts only when nothing failed earlier.
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(fresh.c_str());
    return cannot(error);
  }
  if (std::rename(fresh.c_str(), file.c_str()) != 0) {
    // Saved first, as unlink may overwrite errno.
    const int renameError = errno;
    ::unlink(fresh.c_str());
    return cannot(renameError);
  }
  if (!FlushFolder(file.parent_path())) {
    return Failure{"cannot flush the folder of the " + std::string(kind) + " " + file.string() + ": " +
                   std::strerror(errno) + " (the new one is in place, but a power cut may undo it)"};
  }
  return {};
}

}  // namespace zef
