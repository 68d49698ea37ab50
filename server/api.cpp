/*
 * Answers the hall's HTTP requests, from the checks on a request's headers to the entry of a
 * flight in the store. Route sees a request before the library's own routing and answers it
 * itself, except a flight's POST that TakeBody lets through: that goes on to SendFlight, which
 * reads the body, has it checked in the pool and enters it. Error answers then pass the error
 * handler, and after it come the common headers and the log line. What must outlive a single step,
 * closeAfter and the log's note, is kept on the current connection.
 */
#include "server/api.h"

#include <arpa/inet.h>

#include <chrono>

#include "server/answers.h"
#include "server/api_json.h"
#include "server/challenge.h"
#include "server/sha256.h"
#include "server/utc_time.h"

namespace zef {

namespace {

using Handled = httplib::Server::HandlerResponse;

// A steady clock, so that setting the system's time neither frees nor blocks a sender in the rate
// limit.
std::int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Sixteen bytes hold an IPv6 address, the larger of the two forms that inet_pton writes here.
bool IsAddress(const std::string& text) {
  unsigned char bytes[16];
  return ::inet_pton(AF_INET, text.c_str(), bytes) == 1 || ::inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

// The result is a view into the caller's text, so it must be copied before that text goes;
// SenderOf does so.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The whole value must match: "gzip, chunked" does not, and Route answers it with 501.
bool IsChunked(const httplib::Request& request) { return request.get_header_value("Transfer-Encoding") == "chunked"; }

// A link is sent as plain text (fetch's default for a string body) or with no type at all.
bool IsPlainText(const httplib::Request& request) {
  if (!request.has_header("Content-Type")) return true;
  const std::string type = request.get_header_value("Content-Type");
  // "text/plain" is 10 characters long, so what follows must be nothing or a parameter:
  // "text/plain; charset=utf-8" passes, "text/plainer" does not.
  return type.starts_with("text/plain") && (type.size() == 10 || type[10] == ';');
}

}  // namespace

void HallApi::Install(HttpServer& server) {
  server.set_pre_routing_handler([this](const auto& request, auto& response) { return Route(request, response); });
  server.Post("/api/flights", [this](const httplib::Request& request, httplib::Response& response,
                                     const httplib::ContentReader& body) { SendFlight(request, response, body); });
  // The stream's failure goes first, as it tells more than the status the library chose: a request
  // cut off by its deadline becomes 408, one beyond its byte budget 413. Otherwise an answer that
  // already has a body, such as one from Refuse, stays as it is.
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        const Connection* connection = CurrentConnection();
        const BoundedStream::Problem problem = connection ? connection->stream->Failed() : BoundedStream::Problem::None;
        if (problem == BoundedStream::Problem::TimedOut) {
          Refuse(response, 408, StatusSentence(408), true);
        } else if (problem == BoundedStream::Problem::TooLarge) {
          Refuse(response, 413, StatusSentence(413), true);
        } else if (response.body.empty()) {
          // The library's own answer to a request it could not read: what follows cannot be trusted either.
          Refuse(response, response.status, StatusSentence(response.status), true);
        }
        return Handled::Handled;
      }));
  server.set_post_routing_handler([](const auto& request, auto& response) { AddCommonHeaders(request, response); });
  server.set_logger(
      [this](const auto& request, const auto& response) { LogRequest(request, response, SenderOf(request)); });
}

// Returning Handled sends the response as it stands; Unhandled lets the library go on to the POST
// handler, which reads the body. The order of the tests matters: the ones on length and coding
// hold for every method, so a GET with a malformed length is refused too.
Handled HallApi::Route(const httplib::Request& request, httplib::Response& response) {
  // What a request's headers say of its body, checked before a byte of it is read.
  const std::size_t lengths = request.get_header_value_count("Content-Length");
  const std::string length = request.get_header_value("Content-Length");
  const bool hasBody = (lengths > 0 && length != "0") || request.has_header("Transfer-Encoding");
  // Two lengths, or a length beside a transfer coding, leave it open where the body ends. At most
  // 18 digits are taken because any such number fits in 64 bits, so the std::stoull further down
  // cannot throw.
  if (lengths > 1 || (lengths == 1 && request.has_header("Transfer-Encoding")) ||
      (lengths == 1 &&
       (length.empty() || length.size() > 18 || length.find_first_not_of("0123456789") != std::string::npos))) {
    Refuse(response, 400, "The request's length is not one number.", true);
  } else if (request.has_header("Transfer-Encoding") && !IsChunked(request)) {
    Refuse(response, 501, "The server takes a body as it is or chunked, in no other transfer coding.", true);
  } else if (lengths == 1 && std::stoull(length) > m_settings.maxLinkBytes) {
    Refuse(response, 413, "A flight's link is at most " + std::to_string(m_settings.maxLinkBytes / 1024) + " KB.",
           true);
  } else if (request.has_header("Content-Encoding") && request.get_header_value("Content-Encoding") != "identity") {
    Refuse(response, 415, "Send the link as it is, not compressed.", true);
  } else if (request.method == "OPTIONS") {
    // The preflight of a page on another site; the API needs no credentials, so it allows none.
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "GET, POST");
    response.set_header("Access-Control-Allow-Headers", "Content-Type");
    response.set_header("Access-Control-Max-Age", "86400");
  } else if (request.method == "GET" || request.method == "HEAD") {
    Get(request, response);
  } else if (request.method == "POST" && request.path == "/api/flights") {
    // This return skips the closing below: the body is about to be read, so the connection can
    // serve another request.
    if (TakeBody(request, response)) return Handled::Unhandled;
  } else {
    Refuse(response, request.path.starts_with("/api/") ? 404 : 405,
           StatusSentence(request.path.starts_with("/api/") ? 404 : 405));
  }
  // A body that came with a request answered here is still unread, and its bytes would be taken
  // for the start of the next request. This holds for successful answers too, such as a GET with a
  // body.
  if (hasBody) {
    if (Connection* connection = CurrentConnection()) connection->closeAfter = true;
  }
  return Handled::Handled;
}

void HallApi::Get(const httplib::Request& request, httplib::Response& response) {
  if (request.path == "/api/hall") return Hall(request, response);
  if (request.path == "/api/challenge") return Challenge(request, response);
  if (request.path == "/healthz") return Health(response);
  if (request.path == "/api/flights") {
    // HTTP asks a 405 answer to name the methods that the address does take.
    response.set_header("Allow", "POST");
    return Refuse(response, 405, "Send a flight's link with POST.");
  }
  // An unknown address under /api/ is never looked up among the page's files, so it gets the JSON
  // error.
  if (request.path.starts_with("/api/") || !m_page.Serve(request, response)) {
    return Refuse(response, 404, StatusSentence(404));
  }
  // The page learns from its own files that their site keeps the boards, at the page's own address: it
  // asks for them only then, never of a host of plain files, which has no boards and would answer 404.
  response.set_header("Zefpilot-Hall", ".");
}

// Whether the library may read this POST's body: the sender is within its rate, and says how the body
// comes. Refused ones are answered here, the body unread.
bool HallApi::TakeBody(const httplib::Request& request, httplib::Response& response) {
  int retryAfter = 0;
  // The rate is asked before the other tests, so a POST refused below for its type or missing
  // length has been put to it as well.
  if (!m_rate.Take(SenderOf(request), SteadyMicros(), retryAfter)) {
    response.set_header("Retry-After", std::to_string(retryAfter));
    Refuse(response, 429, "Too many flights sent from this address: wait " + std::to_string(retryAfter) + " s.", true);
    return false;
  }
  if (!IsPlainText(request)) {
    Refuse(response, 415, "Send the link as text/plain.", true);
    return false;
  }
  // With neither a length nor chunks, nothing tells where the body ends.
  if (!request.has_header("Content-Length") && !IsChunked(request)) {
    Refuse(response, 411, "Say the link's length (Content-Length).", true);
    return false;
  }
  return true;
}

void HallApi::SendFlight(const httplib::Request&, httplib::Response& response, const httplib::ContentReader& body) {
  std::string link;
  bool tooLarge = false;
  // Route could test only a length that was declared; a chunked body shows its size here, piece by
  // piece. With the default limit of 16384, 16000 bytes and then 384 are taken, but 16000 and then
  // 385 are not. Returning false stops the reading, and `tooLarge` tells that stop from a failed
  // one.
  const bool read = body([&](const char* data, std::size_t size) {
    tooLarge = link.size() + size > m_settings.maxLinkBytes;
    if (!tooLarge) link.append(data, size);
    return !tooLarge;
  });
  const Connection* connection = CurrentConnection();
  if (tooLarge) {
    return Refuse(response, 413,
                  "A flight's link is at most " + std::to_string(m_settings.maxLinkBytes / 1024) + " KB.", true);
  }
  if (!read) {
    // The stream knows why the read failed: only its deadline gives 408, any other break 400.
    const bool late = connection != nullptr && connection->stream->Failed() == BoundedStream::Problem::TimedOut;
    return Refuse(response, late ? 408 : 400, late ? StatusSentence(408) : "The link did not arrive whole.", true);
  }
  // Taken before the check, so that waiting in the queue past midnight does not move a flight to
  // the next day.
  const UnixMicros received = NowUnixMicros();
  std::optional<std::future<Result<CheckedFlight>>> check = m_checks.Submit(std::move(link));
  if (!check) {
    response.set_header("Retry-After", "1");
    // The body has been read whole by now, so this refusal and the ones below leave the connection
    // open.
    return Refuse(response, 503, "Every check is busy: send the flight again in a moment.");
  }
  // Blocks this connection's thread until a thread of the pool has answered.
  const Result<CheckedFlight> flight = check->get();
  if (!flight) {
    if (Connection* c = CurrentConnection()) c->note = flight.Error();
    return Refuse(response, 422, "The flight is refused: " + flight.Error() + ".");
  }
  const std::string day = DayOf(received);
  // The start must equal the day's start exactly, to the microsecond. Any other flight is entered
  // without a day.
  const bool ofTheDay = flight->startTimeOfDay == ChallengeStart(day);
  // The id is only filled in as 0: the answer is built from the flight that the store returns, not
  // from this entry.
  const HallFlight entry{0,
                         flight->pilotName,
                         flight->callsign,
                         flight->score,
                         flight->startTimeOfDay,
                         received,
                         ofTheDay ? std::optional<std::string>(day) : std::nullopt,
                         flight->link};
  // The key is the hash of the flight's own bytes, not of the link's text.
  const Result<PlacedFlight> placed = m_store.Enter(Sha256Hex(flight->flightBytes), entry);
  if (!placed) {
    // The store's own error goes to the log; the sender gets a general sentence.
    if (Connection* c = CurrentConnection()) c->note = placed.Error();
    response.set_header("Retry-After", "5");
    return Refuse(response, 503, "The hall's database cannot be reached: send the flight again later.");
  }
  nlohmann::json answer = {
      {"entry", FlightJson(placed->flight)},
      {"place",
       {{"all", placed->place}, {"day", placed->dayPlace ? nlohmann::json(*placed->dayPlace) : nlohmann::json()}}}};
  response.status = 201;
  response.set_content(JsonText(answer), kJsonType);
}

std::string HallApi::SenderOf(const httplib::Request& request) const {
  // Anyone can write X-Forwarded-For, so it is read only when the connection comes from the
  // configured proxy.
  if (!m_settings.trustedProxy || request.remote_addr != *m_settings.trustedProxy) return request.remote_addr;
  // The balancer appends the address it took the connection from: the last one is the one it vouches for.
  const std::string forwarded = request.get_header_value("X-Forwarded-For");
  const std::size_t comma = forwarded.rfind(',');
  const std::string last(Trim(comma == std::string::npos ? forwarded : std::string_view(forwarded).substr(comma + 1)));
  return IsAddress(last) ? last : request.remote_addr;
}

}  // namespace zef
