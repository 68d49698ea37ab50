#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zef::testing {

struct ShellResult {
  int status;
  std::string output;  // stdout and stderr together
};

// Runs a command through the shell and collects what it prints and its exit status.
inline ShellResult Shell(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {-1, "cannot run " + command};
  std::string output;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int raw = ::pclose(pipe);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
}

}  // namespace zef::testing
