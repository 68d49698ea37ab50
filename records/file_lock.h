#pragma once

#include <chrono>
#include <filesystem>

#include "console/result.h"

namespace zef {

// How long a zefpilot waits for another that holds a lock of the player's records: each holds it only
// to read, change and write one small file, which takes milliseconds, or a second on a busy disk.
inline constexpr std::chrono::milliseconds kLockPatience{10'000};

// A lock that every zefpilot takes before it reads a record it means to change, so that two never work
// from the same old copy: flock on a lock file of its own (made when missing and never removed, for a
// process that waits on a removed one would not see the lock on its successor). The kernel lets go of
// it when its holder ends, however it ends.
class FileLock {
 public:
  // Takes the lock on `lockFile`, waiting up to `patience` for the process that holds it; fails with a
  // message that says who holds it and what to do.
  static Result<FileLock> Take(const std::filesystem::path& lockFile, std::chrono::milliseconds patience);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : m_fd(fd) {}
  int m_fd = -1;
};

}  // namespace zef
