#include "records/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace zef {

Result<FileLock> FileLock::Take(const std::filesystem::path& lockFile, std::chrono::milliseconds patience) {
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Failure{"cannot open the lock " + lockFile.string() + ": " + std::strerror(errno)};
  FileLock lock(fd);
  // flock has no time limit of its own: try, and between tries sleep a little longer each time.
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  for (std::chrono::milliseconds pause{1};; pause = std::min(pause * 2, std::chrono::milliseconds{50})) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      return Failure{"cannot take the lock " + lockFile.string() + ": " + std::strerror(errno)};
    }
    if (std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(pause);
  }
  const long long ms = patience.count();
  const std::string waited = ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
  return Failure{"another zefpilot has held " + lockFile.string() + " for " + waited + ": try again once it is done"};
}

FileLock::FileLock(FileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  std::swap(m_fd, other.m_fd);
  return *this;
}

FileLock::~FileLock() {
  // Closing the only descriptor of the lock file lets go of the lock.
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace zef
