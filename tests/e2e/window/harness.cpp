/*
 * Runs programs as child processes for window tests and watches them from outside: exit status,
 * output files, processor time, sleeps, windows and pictures. Waiting with a limit goes through
 * one polling loop, which process exit, pipe opening and window search share. A child is started
 * by fork and exec with an edited copy of the test's environment. Display actions are short
 * xdotool runs whose output comes back through a pipe, while a longer-lived process writes to
 * files that can be read at any time.
 */
#include "harness.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "support/read_file.h"

extern char** environ;

namespace zef::testing {

namespace {

// The test's environment with `changes` applied, as execve wants it.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  // Keyed by name, so a change replaces the inherited value instead of adding a second entry for
  // the same name.
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const auto equals = entry.find('=');
    if (equals != std::string::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  for (const std::string& change : changes) {
    const auto equals = change.find('=');
    if (equals == std::string::npos) continue;
    // In "DISPLAY=" the sign is at 7 and the size is 8, so the name is erased; "DISPLAY=:5" has
    // size 10 and sets ":5".
    if (equals + 1 == change.size()) {
      variables.erase(change.substr(0, equals));
    } else {
      variables[change.substr(0, equals)] = change.substr(equals + 1);
    }
  }
  std::vector<std::string> out;
  for (const auto& [name, value] : variables) out.push_back(name + "=" + value);
  return out;
}

// The pointers borrow the strings' own storage, so `strings` must outlive the result and stay
// unchanged. The closing null marks the end of the list for exec.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition, milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the clock, so even a zero timeout checks once. A slow condition can overrun
    // the timeout, as it is never interrupted.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::filesystem::path& workDir)
    : m_workDir(workDir) {
  // Everything that allocates is prepared before the fork: in a child forked from a threaded
  // process, another thread's heap lock could stay held for good.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = Environment(environment);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  const std::string out = (workDir / "stdout.txt").string();
  const std::string err = (workDir / "stderr.txt").string();
  m_pid = fork();
  if (m_pid == 0) {
    // Nothing the test starts outlives it, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // 126 means the setup failed, 127 below that the program could not be executed. _exit leaves
    // the test's exit handlers and buffered output alone in the child.
    if (chdir(workDir.c_str()) != 0) _exit(126);
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0) _exit(126);
    dup2(outFd, 1);
    dup2(errFd, 2);
    // Unlike execvpe in VirtualDisplay::Run, this does not search PATH, so argv[0] must be a path
    // to the program.
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
}

Process::~Process() {
  // No status means the child has not been reaped, so the pid is still its own. The wait after the
  // kill keeps it from staying a zombie.
  if (m_pid > 0 && !m_status) {
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
}

std::optional<int> Process::Wait(milliseconds timeout) {
  // The result can be ignored: on a timeout m_status is still empty, and otherwise Running has
  // filled it.
  WaitFor([this] { return !Running(); }, timeout);
  return m_status;
}

bool Process::Running() {
  // A child can be reaped only once, so the status is kept and later calls answer from it.
  if (m_status) return false;
  int status = 0;
  if (waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
  // An exit with 3 gives 3; an end by SIGKILL gives -9.
  m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return false;
}

void Process::Signal(int signal) const { kill(m_pid, signal); }

std::string Process::Stdout() const { return ReadFile(m_workDir / "stdout.txt"); }
std::string Process::Stderr() const { return ReadFile(m_workDir / "stderr.txt"); }

double Process::CpuSeconds() const {
  // Fields 14 and 15 of /proc/PID/stat, after the command name in parentheses.
  const std::string stat = ReadFile("/proc/" + std::to_string(m_pid) + "/stat");
  // The last parenthesis is sought because the command name may itself hold spaces and
  // parentheses. Skipping two characters lands on field 3, where the count below starts.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoll(field);
    if (i == 15) system = std::stoll(field);
  }
  // The times are in clock ticks: 150 user and 50 system at 100 ticks a second make 2.0 seconds.
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long Process::MainThreadSleeps() const {
  std::istringstream status(ReadFile("/proc/" + std::to_string(m_pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    // Matching at the start of the line keeps out "nonvoluntary_ctxt_switches:", which contains
    // the same text.
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  }
  return -1;
}

NamedPipe::NamedPipe(const std::filesystem::path& path) : m_path(path) {
  mkfifo(path.c_str(), 0600);
  // A line written after the reader has gone fails instead of ending the test.
  signal(SIGPIPE, SIG_IGN);
}

NamedPipe::~NamedPipe() {
  if (m_fd >= 0) close(m_fd);
}

bool NamedPipe::Open(milliseconds timeout) {
  // A non-blocking open for writing fails while no reader has the pipe open, so it can be retried
  // until the timeout; a blocking one would hang.
  return WaitFor([this] { return (m_fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; }, timeout);
}

bool NamedPipe::Send(const std::string& line) {
  const std::string text = line + "\n";
  return m_fd >= 0 && write(m_fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<std::string> VirtualDisplay::Run(const std::vector<std::string>& argv) const {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  std::vector<std::string> args = argv;
  std::vector<std::string> env = Environment({"DISPLAY=" + name()});
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    dup2(pipeFds[1], 1);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 2);
    execvpe(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  // The parent's copy of the write end must go, or the read loop would never see the end of the
  // output. Reading comes before waitpid so that a child filling the pipe is not left blocked.
  close(pipeFds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

std::optional<unsigned long> VirtualDisplay::WaitForWindow(const std::string& title, milliseconds timeout) const {
  std::optional<unsigned long> window;
  WaitFor(
      [&] {
        // xdotool takes the name as a regular expression, so special characters in `title` act as
        // such. With several matches, stoul takes the number on the first line.
        const std::optional<std::string> found = Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title});
        if (found && !found->empty()) window = std::stoul(*found);
        return window.has_value();
      },
      timeout);
  return window;
}

std::string VirtualDisplay::Title(unsigned long window) const {
  std::string title = Run({"xdotool", "getwindowname", std::to_string(window)}).value_or("");
  while (!title.empty() && title.back() == '\n') title.pop_back();
  return title;
}

bool VirtualDisplay::Type(unsigned long window, const std::vector<std::string>& keys, milliseconds delay) const {
  // The key command names no window and so types into the focused one; focus has to be settled
  // first.
  if (!Run({"xdotool", "windowfocus", "--sync", std::to_string(window)})) return false;
  std::vector<std::string> argv = {"xdotool", "key", "--delay", std::to_string(delay.count())};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return Run(argv).has_value();
}

std::array<int, 3> Picture::At(int x, int y) const {
  // Rows are packed without padding, three bytes a pixel: at width 320, (2, 1) starts at byte 966.
  // The point must lie inside the picture.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

std::optional<Picture> ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  // Set between the two read calls, this makes libpng convert whatever the file holds to 8-bit
  // RGB. PNG_IMAGE_SIZE depends on it too, so it must precede the resize.
  image.format = PNG_FORMAT_RGB;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

std::filesystem::path ScratchFolder(const std::string& name) {
  // The pid keeps test processes running at the same time apart; removing the folder first clears
  // leftovers under a reused pid.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zef-window-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace zef::testing
