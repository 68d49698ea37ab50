#pragma once

#include <httplib.h>

#include <cstddef>
#include <optional>
#include <string>

#include "server/check_pool.h"
#include "server/flight_store.h"
#include "server/http_server.h"
#include "server/page_files.h"
#include "server/rate_limit.h"

namespace zef {

struct ApiSettings {
  std::size_t maxLinkBytes = 16 * 1024;     // a POST's body
  std::optional<std::string> trustedProxy;  // whose X-Forwarded-For names the sender
};

// The hall of fame's API and the page, on one server (docs/server.md):
//   POST /api/flights        a replay link as the body: checked by replay, entered, 201 with its place
//   GET  /api/hall           ?board=all|today|YYYY-MM-DD&limit=N: the best flights
//   GET  /api/challenge      ?day=YYYY-MM-DD (today by default): the flight of the day's start time
//   GET  /healthz            whether the database answers
//   GET  anything else       the page's files
// Every answer of the API is JSON, an error {"error": sentence}; a page on any other site may call it
// (CORS, without credentials: the API knows no cookie and no login).
class HallApi {
 public:
  HallApi(FlightStore& store, CheckPool& checks, RateLimit& rate, const PageFiles& page, ApiSettings settings)
      : m_store(store), m_checks(checks), m_rate(rate), m_page(page), m_settings(std::move(settings)) {}

  void Install(HttpServer& server);

 private:
  httplib::Server::HandlerResponse Route(const httplib::Request& request, httplib::Response& response);
  void Get(const httplib::Request& request, httplib::Response& response);
  bool TakeBody(const httplib::Request& request, httplib::Response& response);
  void SendFlight(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& body);
  void Hall(const httplib::Request& request, httplib::Response& response);
  void Challenge(const httplib::Request& request, httplib::Response& response);
  void Health(httplib::Response& response);
  // The sender's address: the connection's, or the balancer's word for it.
  std::string SenderOf(const httplib::Request& request) const;

  FlightStore& m_store;
  CheckPool& m_checks;
  RateLimit& m_rate;
  const PageFiles& m_page;
  ApiSettings m_settings;
};

}  // namespace zef
