#include "server/http_server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace zef {

namespace {

thread_local Connection* t_connection = nullptr;
thread_local bool t_refusing = false;

// A thread for each connection, at most `max` at once. The library hands over an accepted socket only
// as a task that serves it and closes it; one past the limit is run at once, on the accepting thread,
// as a refusal (t_refusing), which writes its answer without waiting and closes.
class ConnectionThreads final : public httplib::TaskQueue {
 public:
  explicit ConnectionThreads(std::size_t max) : m_max(max) {}

  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard lock(m_mutex);
      if (m_active < m_max) {
        ++m_active;
        try {
          std::thread([this, fn] {
            fn();
            std::lock_guard done(m_mutex);
            --m_active;
            m_done.notify_all();
          }).detach();
          return;
        } catch (const std::system_error&) {
          --m_active;  // the system has no thread to give: refused as past the limit
        }
      }
    }
    t_refusing = true;
    fn();
    t_refusing = false;
  }

  void shutdown() override {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_active == 0; });
  }

 private:
  std::size_t m_max;
  std::mutex m_mutex;
  std::condition_variable m_done;
  std::size_t m_active = 0;
};

// An answer of the server's own, where the library has none to give, written whole at once.
std::string CannedAnswer(const char* statusLine, const char* sentence) {
  const std::string body = std::string("{\"error\": \"") + sentence + "\"}";
  const std::string retry = std::string_view(statusLine).starts_with("503") ? "Retry-After: 1\r\n" : "";
  return std::string("HTTP/1.1 ") + statusLine + "\r\nContent-Type: application/json; charset=utf-8\r\n" + retry +
         "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

void SendCanned(socket_t sock, const std::string& answer) {
  (void)!::send(sock, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// What a sender still sends after the answer that ended its connection (the rest of a body too large)
// is read and dropped for a moment, so that closing does not reset the connection before it reads
// the answer.
void LingeringClose(socket_t sock, bool drain) {
  ::shutdown(sock, SHUT_WR);
  if (drain) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    char sink[4096];
    std::size_t left = 256 * 1024;
    while (left > 0 && std::chrono::steady_clock::now() < until) {
      pollfd fd{sock, POLLIN, 0};
      if (::poll(&fd, 1, 100) <= 0) continue;
      const ssize_t got = ::recv(sock, sink, sizeof sink, 0);
      if (got <= 0) break;
      left -= std::min(left, static_cast<std::size_t>(got));
    }
  }
  ::close(sock);
}

}  // namespace

Connection* CurrentConnection() { return t_connection; }

HttpServer::HttpServer(HttpLimits limits) : m_limits(limits), m_stopping(::eventfd(0, EFD_CLOEXEC)) {
  const std::size_t max = m_limits.maxConnections;
  new_task_queue = [max] { return new ConnectionThreads(max); };
  set_keep_alive_max_count(m_limits.requestsPerConnection);
}

HttpServer::~HttpServer() { ::close(m_stopping); }

Result<int> HttpServer::Bind(const std::string& host, int port) {
  const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
  if (bound < 0) {
    return Failure{"cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno)};
  }
  // The library listens with a backlog of 5, too short for a burst of new connections.
  ::listen(svr_sock_, SOMAXCONN);
  return bound;
}

void HttpServer::Stop() {
  const std::uint64_t one = 1;
  (void)!::write(m_stopping, &one, sizeof one);
  stop();
}

bool HttpServer::process_and_close_socket(socket_t sock) {
  if (t_refusing) {
    static const std::string kBusy = CannedAnswer(
        "503 Service Unavailable", "The server has as many connections as it can take: retry in a moment.");
    SendCanned(sock, kBusy);
    LingeringClose(sock, false);
    return true;
  }
  ServeConnection(sock);
  return true;
}

void HttpServer::ServeConnection(socket_t sock) {
  using Clock = BoundedStream::Clock;
  BoundedStream stream(sock, m_stopping);
  Connection connection;
  connection.stream = &stream;
  t_connection = &connection;
  bool drain = false;
  for (std::size_t served = 0; served < m_limits.requestsPerConnection; ++served) {
    if (!stream.AwaitRequest(Clock::now() + m_limits.keepAliveTimeout)) break;
    connection.requestStart = Clock::now();
    stream.BeginRequest(connection.requestStart + m_limits.readTimeout,
                        connection.requestStart + m_limits.readTimeout + m_limits.writeTimeout, m_limits.requestBytes);
    connection.closeAfter = false;
    connection.note.clear();
    bool closed = false;
    const bool answered = process_request(stream, served + 1 == m_limits.requestsPerConnection, closed, nullptr);
    // A request line that did not come in time is no request to the library, which just closes.
    if (!answered && stream.Failed() == BoundedStream::Problem::TimedOut) {
      static const std::string kLate = CannedAnswer("408 Request Timeout", "The request did not arrive in time.");
      SendCanned(sock, kLate);
    }
    if (!answered || closed || connection.closeAfter || stream.Failed() != BoundedStream::Problem::None) {
      drain = connection.closeAfter || stream.Failed() == BoundedStream::Problem::TooLarge;
      break;
    }
  }
  t_connection = nullptr;
  LingeringClose(sock, drain);
}

}  // namespace zef
