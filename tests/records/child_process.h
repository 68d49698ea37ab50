#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace zef::testing {

// The exit status of the test's child process `child` once it has ended; 128 and the signal's number
// when a signal ended it.
inline int WaitFor(pid_t child) {
  int raw = 0;
  if (::waitpid(child, &raw, 0) != child) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// A child that runs `body` once the parent closes the pipe `go`, its output into `log`.
inline pid_t Fork(const std::function<int()>& body, const int go[2], const std::filesystem::path& log) {
  std::fflush(nullptr);  // nothing of the test's own output twice
  const pid_t child = ::fork();
  if (child != 0) return child;
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(out, STDERR_FILENO);
  ::close(go[1]);
  char byte = 0;
  (void)!::read(go[0], &byte, 1);
  ::_exit(body());
}

}  // namespace zef::testing
