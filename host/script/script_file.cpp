#include "host/script/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zef {

namespace {

// Closes the file however the read ends.
class OpenFile {
 public:
  explicit OpenFile(int fd) : m_fd(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int Fd() const { return m_fd; }

 private:
  int m_fd;
};

}  // namespace

Result<std::string> ReadFileWithin(const std::string& path, std::size_t maxBytes, std::string_view kind) {
  const std::string named = "the " + std::string(kind) + " " + path;
  const auto cannot = [&](int error) { return Failure{"cannot read " + named + ": " + std::strerror(error)}; };
  const auto tooLong = [&] {
    return Failure{named + " holds more than " + std::to_string(maxBytes) + " bytes, the most a " + std::string(kind) +
                   " may hold"};
  };
  const OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (file.Fd() < 0) return cannot(errno);
  struct stat status {};
  if (::fstat(file.Fd(), &status) != 0) return cannot(errno);
  if (S_ISDIR(status.st_mode)) return cannot(EISDIR);
  if (S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) > maxBytes) return tooLong();

  // A regular file is read at its size; a pipe or a device, which states none, a block at a time up to
  // one byte past the limit, so that /dev/zero is refused as soon as the limit is passed.
  std::string text;
  const std::size_t stated = S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0;
  text.resize(std::min(maxBytes + 1, std::max<std::size_t>(stated + 1, 64 * 1024)));
  std::size_t held = 0;
  for (;;) {
    if (held == text.size()) text.resize(std::min(text.size() * 2, maxBytes + 1));
    const ssize_t got = ::read(file.Fd(), text.data() + held, text.size() - held);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return cannot(errno);
    if (got == 0) break;
    held += static_cast<std::size_t>(got);
    if (held > maxBytes) return tooLong();
  }
  text.resize(held);
  return text;
}

Result<std::string> ReadScriptFile(const std::string& path) {
  return ReadFileWithin(path, kMaxScriptFileBytes, "script");
}

}  // namespace zef
