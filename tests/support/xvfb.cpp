/*
 * Starts an Xvfb server as a child process for the object's lifetime and learns its display name
 * through a pipe. The name is set only if the server reported a number.
 */
#include "xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace zef::testing {

Xvfb::Xvfb(const std::string& screen) {
  int fds[2];
  if (pipe(fds) != 0) return;
  m_server = fork();
  if (m_server == 0) {
    // Has the kernel end the server if the test dies without running the destructor.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    dup2(devNull, 2);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy closed, a server that exits early ends the read at once instead of
  // using up the 20 seconds.
  close(fds[1]);
  // Xvfb writes the number of the display it took once it accepts clients.
  std::string number;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) m_name = ":" + number;
}

Xvfb::~Xvfb() {
  if (m_server <= 0) return;
  kill(m_server, SIGTERM);
  // Reaps the child, so no zombie remains.
  waitpid(m_server, nullptr, 0);
}

}  // namespace zef::testing
