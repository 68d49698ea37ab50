#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>

namespace zef {

// A connection's socket as cpp-httplib reads and writes it, with the limits of a public service: each
// request must arrive whole within its deadline and within its budget of bytes, and each answer must
// be taken by the sender within its own deadline. A sender that trickles a byte a second, or sends
// without end, holds its thread only until then (the library's own timeouts are per read, so they
// would let it hold the thread for as long as it keeps trickling).
class BoundedStream final : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Problem { None, TimedOut, TooLarge, Stopping };

  // `stopping`: a descriptor that becomes readable when the server stops (an eventfd).
  BoundedStream(int socket, int stopping) : m_socket(socket), m_stopping(stopping) {}

  // A new request may take `budget` bytes, arriving by `readBy`; its answer must go by `writeBy`.
  void BeginRequest(Clock::time_point readBy, Clock::time_point writeBy, std::size_t budget);
  // Waits until the next request's first byte is there; false at `until`, at the end of the
  // connection, or when the server stops.
  bool AwaitRequest(Clock::time_point until);
  Problem Failed() const { return m_problem; }

  bool is_readable() const override { return m_begin < m_end; }
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return m_socket; }

 private:
  // Waits for `events` on the socket until `until`; false, with the problem noted, when time ran out
  // or, when `stoppable`, the server is stopping (a request begun is read and answered all the same).
  bool Await(short events, Clock::time_point until, bool stoppable);

  int m_socket;
  int m_stopping;
  std::array<char, 4096> m_buffer{};
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  Clock::time_point m_readBy{};
  Clock::time_point m_writeBy{};
  std::size_t m_budget = 0;
  Problem m_problem = Problem::None;
};

}  // namespace zef
