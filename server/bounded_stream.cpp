/*
 * Reads and writes a socket under deadlines and a byte budget. BeginRequest sets the limits for
 * one request and its answer, and has to come before the first read, since the budget starts at 0.
 * Reads are served from a buffer that is refilled when empty; refills and blocked writes wait in
 * Await, which turns a deadline into a failure that Failed() reports until the next BeginRequest.
 */
#include "server/bounded_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zef {

namespace {

void AddressOf(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  } else {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  }
  ip = text;
}

}  // namespace

// The buffer is left alone: it may already hold the start of this request, received along with the
// one before. Those bytes were charged to the earlier budget.
void BoundedStream::BeginRequest(Clock::time_point readBy, Clock::time_point writeBy, std::size_t budget) {
  m_readBy = readBy;
  m_writeBy = writeBy;
  m_budget = budget;
  m_problem = Problem::None;
}

bool BoundedStream::AwaitRequest(Clock::time_point until) {
  if (m_begin < m_end) return true;
  // Readable may also mean that the sender closed: the request's first read finds that.
  return Await(POLLIN, until, true);
}

bool BoundedStream::Await(short events, Clock::time_point until, bool stoppable) {
  for (;;) {
    // Worked out anew on each pass, so that signals and early wakings do not stretch the deadline.
    // Less than a millisecond left counts as none.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) {
      m_problem = Problem::TimedOut;
      return false;
    }
    pollfd fds[2] = {{m_socket, events, 0}, {m_stopping, POLLIN, 0}};
    // The cap keeps the value within an int; a poll that ends with nothing ready just goes round
    // again.
    const int ready = ::poll(fds, stoppable ? 2 : 1, static_cast<int>(std::min<long long>(left, 60'000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      m_problem = Problem::TimedOut;
      return false;
    }
    // Tested before the socket, so a stop wins even when the next request has arrived.
    if (stoppable && fds[1].revents != 0) {
      m_problem = Problem::Stopping;
      return false;
    }
    // Also true for an error or a hang-up, which poll reports unasked; the recv or send that
    // follows meets it.
    if (fds[0].revents != 0) return true;
  }
}

ssize_t BoundedStream::read(char* ptr, size_t size) {
  if (m_begin == m_end) {
    // Using up the budget exactly is no failure, asking for more is. With a budget of 5000, the
    // refills take at most 4096 bytes and then 904, and the next one fails.
    if (m_budget == 0) {
      m_problem = Problem::TooLarge;
      return -1;
    }
    if (!Await(POLLIN, m_readBy, false)) return -1;
    const ssize_t got = ::recv(m_socket, m_buffer.data(), std::min(m_buffer.size(), m_budget), 0);
    // 0 means that the sender closed; it is passed on without noting a problem.
    if (got <= 0) return got;
    m_budget -= static_cast<std::size_t>(got);
    m_begin = 0;
    m_end = static_cast<std::size_t>(got);
  }
  const std::size_t n = std::min(size, m_end - m_begin);
  std::memcpy(ptr, m_buffer.data() + m_begin, n);
  m_begin += n;
  return static_cast<ssize_t>(n);
}

bool BoundedStream::is_writable() const {
  pollfd fd{m_socket, POLLOUT, 0};
  return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLERR | POLLHUP)) == 0;
}

ssize_t BoundedStream::write(const char* ptr, size_t size) {
  for (;;) {
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE, which would end the
    // process by default. MSG_DONTWAIT makes a full socket return at once, so that the waiting is
    // done in Await, under the deadline. Fewer than `size` bytes may be sent.
    const ssize_t sent = ::send(m_socket, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) return sent;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (!Await(POLLOUT, m_writeBy, false)) return -1;
  }
}

void BoundedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  // When the call fails, `ip` and `port` keep what the caller put in them.
  if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) AddressOf(address, ip, port);
}

void BoundedStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) AddressOf(address, ip, port);
}

}  // namespace zef
