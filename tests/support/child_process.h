#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zef::testing {

// A program the test starts, its output into a file, killed with the test should the test die first
// (PR_SET_PDEATHSIG), so that no server outlives a failed test.
class ChildProcess {
 public:
  // Runs `program` with `args`, as the user `user` when given (the test runs as root). Throws when it
  // cannot start.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& output, const std::optional<std::string>& user = std::nullopt);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return m_pid; }
  void Signal(int signal) const;
  // Waits for its end; its exit status, or 128 + the signal that ended it.
  int Wait();
  // Its status when it has ended by now (as Wait gives it), else nothing.
  std::optional<int> Ended();

 private:
  pid_t m_pid = -1;
};

// Runs `program` to its end as ChildProcess runs it; its exit status.
int RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::filesystem::path& output, const std::optional<std::string>& user = std::nullopt);

}  // namespace zef::testing
