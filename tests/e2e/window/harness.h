#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/xvfb.h"

namespace zef::testing {

using std::chrono::milliseconds;

// Polls `condition` every few milliseconds until it holds or `timeout` has passed.
bool WaitFor(const std::function<bool()>& condition, milliseconds timeout);

// A program the test runs, with its stdout and stderr kept in files in `workDir`.
class Process {
 public:
  // `environment`: NAME=VALUE entries that override the test's own; NAME= alone removes NAME.
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::filesystem::path& workDir);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return m_pid; }
  // Waits up to `timeout` for the process to end: its exit status, or -signal when a signal ended it.
  std::optional<int> Wait(milliseconds timeout);
  bool Running();
  void Signal(int signal) const;
  std::string Stdout() const;
  std::string Stderr() const;
  // User and system time used so far, in seconds.
  double CpuSeconds() const;
  // How often its main thread has gone to sleep so far.
  long MainThreadSleeps() const;

 private:
  pid_t m_pid = -1;
  std::optional<int> m_status;
  std::filesystem::path m_workDir;
};

// A named pipe that the test writes lines into, for a program it runs to read.
class NamedPipe {
 public:
  explicit NamedPipe(const std::filesystem::path& path);
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  // Waits up to `timeout` for the reader to open its end.
  bool Open(milliseconds timeout);
  bool Send(const std::string& line);

 private:
  std::filesystem::path m_path;
  int m_fd = -1;
};

// An X server of its own for one test, with no window manager.
class VirtualDisplay {
 public:
  VirtualDisplay() : m_server("1280x1024x24") {}

  bool ok() const { return !m_server.Name().empty(); }
  const std::string& name() const { return m_server.Name(); }  // ":N"

  // Runs an X client (xdotool) on this display; its stdout, or nothing when it failed.
  std::optional<std::string> Run(const std::vector<std::string>& argv) const;
  // The first visible window whose title starts with `title`, waited for up to `timeout`.
  std::optional<unsigned long> WaitForWindow(const std::string& title, milliseconds timeout) const;
  std::string Title(unsigned long window) const;
  // Gives `window` the keyboard and types `keys` (xdotool key names) with `delay` between them.
  bool Type(unsigned long window, const std::vector<std::string>& keys, milliseconds delay = milliseconds(30)) const;

 private:
  Xvfb m_server;
};

// A picture as 8-bit red, green and blue.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::array<int, 3> At(int x, int y) const;
};

// Reads a PNG file into a picture; nothing when it cannot.
std::optional<Picture> ReadPng(const std::filesystem::path& path);

// A fresh folder for one test's files.
std::filesystem::path ScratchFolder(const std::string& name);

}  // namespace zef::testing
