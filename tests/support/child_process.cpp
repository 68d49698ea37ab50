/*
 * Starts a program with fork and execv, its output appended to a file, and collects its exit
 * status once. The constructor leaves the child's pid in m_pid, which Signal, Wait, Ended and the
 * destructor share. Whichever of Wait and Ended reaps the child sets m_pid to -1, and from then on
 * both give -1 and Signal does nothing. A failure in the child before the program runs shows only
 * as exit status 125, 126 or 127.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace zef::testing {

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const std::filesystem::path& output, const std::optional<std::string>& user) {
  // All strings are in place before argv takes pointers into them, since a growing vector would
  // move them.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Looked up before the fork, so that an unknown user throws in the caller.
  const passwd* account = user ? ::getpwnam(user->c_str()) : nullptr;
  if (user && account == nullptr) throw std::runtime_error("no user " + *user);
  // O_CLOEXEC closes this descriptor at exec; the copies dup2 makes stay open.
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (out < 0) throw std::runtime_error("cannot write " + output.string());
  // The result is dropped: the child writes through the open descriptor, whoever owns the file.
  if (account != nullptr) (void)!::fchown(out, account->pw_uid, account->pw_gid);
  const pid_t parent = ::getpid();
  m_pid = ::fork();
  if (m_pid < 0) throw std::runtime_error("cannot fork");
  if (m_pid == 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    const int none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, STDIN_FILENO);
    // Groups go before setuid, after which the process may no longer change them.
    if (account != nullptr &&
        (::setgroups(0, nullptr) != 0 || ::setgid(account->pw_gid) != 0 || ::setuid(account->pw_uid) != 0 ||
         ::chdir("/") != 0)) {  // the working folder may be out of the user's reach
      ::_exit(126);
    }
    // After the change of user, which clears it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl sends no signal; the changed parent pid reveals it.
    if (::getppid() != parent) ::_exit(125);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out);
}

ChildProcess::~ChildProcess() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGKILL);
  Wait();
}

void ChildProcess::Signal(int signal) const {
  if (m_pid > 0) ::kill(m_pid, signal);
}

int ChildProcess::Wait() {
  if (m_pid <= 0) return -1;
  int status = 0;
  while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Once reaped, the pid may be given to another process, which Signal must not hit.
  m_pid = -1;
  // An exit with 3 gives 3; an end by SIGKILL (9) gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<int> ChildProcess::Ended() {
  if (m_pid <= 0) return -1;
  int status = 0;
  // With WNOHANG waitpid gives 0 while the child still runs.
  if (::waitpid(m_pid, &status, WNOHANG) != m_pid) return std::nullopt;
  m_pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::filesystem::path& output, const std::optional<std::string>& user) {
  ChildProcess child(program, args, output, user);
  return child.Wait();
}

}  // namespace zef::testing
