#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "console/result.h"
#include "server/bounded_stream.h"

namespace zef {

// What one connection may take of the server.
struct HttpLimits {
  std::chrono::milliseconds readTimeout{10'000};      // a whole request, from its first byte
  std::chrono::milliseconds keepAliveTimeout{5'000};  // between requests, and before the first
  std::chrono::milliseconds writeTimeout{60'000};     // a whole answer
  std::size_t requestBytes = 48 * 1024;               // a request's line, headers and body together
  std::size_t requestsPerConnection = 100;
  std::size_t maxConnections = 4096;
};

// The connection a handler answers on, for what the library does not tell a handler: how its request
// came to fail, and whether the connection ends after this answer.
struct Connection {
  BoundedStream* stream = nullptr;
  bool closeAfter = false;
  std::chrono::steady_clock::time_point requestStart{};
  std::string note;  // what the request log line adds: why a flight was refused
};
// The connection the calling thread serves; nothing outside a request.
Connection* CurrentConnection();

// cpp-httplib's server, with a thread for each connection (up to HttpLimits::maxConnections; past that
// a connection is answered 503 at once) that reads through a BoundedStream, so that a thousand idle or
// trickling connections cost threads that sleep in poll() but never hold up the others. The work that
// needs a core goes elsewhere (CheckPool).
class HttpServer : public httplib::Server {
 public:
  explicit HttpServer(HttpLimits limits);
  ~HttpServer() override;

  // Listens on `host`:`port` (0: any free port); returns the port.
  Result<int> Bind(const std::string& host, int port);
  // Serves until Stop(); connections in the middle of a request finish it.
  bool Serve() { return listen_after_bind(); }
  void Stop();

 private:
  bool process_and_close_socket(socket_t sock) override;
  void ServeConnection(socket_t sock);

  HttpLimits m_limits;
  int m_stopping = -1;  // an eventfd, readable once the server stops
};

}  // namespace zef
