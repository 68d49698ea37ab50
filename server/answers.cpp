/*
 * Makes error answers, the headers common to answers, and the log's lines. The functions keep no
 * state of their own: what they know of the connection comes from CurrentConnection(), which may
 * be null, so it is tested before use. Refuse marks the connection through closeAfter, and
 * AddCommonHeaders turns that mark into a header, so it has to run after the last Refuse.
 */
#include "server/answers.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "server/api_json.h"
#include "server/http_server.h"
#include "server/utc_time.h"

namespace zef {

namespace {

bool IsApi(const std::string& path) { return path.starts_with("/api/") || path == "/healthz"; }

// Appends at most `max` bytes of `text`, so a newline sent in a request cannot start a log line of
// its own. Bytes from 0x80 up stay, as UTF-8 needs them. With max 64, a text of 70 bytes gives 64
// and "...".
void Printable(std::string& line, std::string_view text, std::size_t max) {
  for (const char c : text.substr(0, max)) {
    // Where char is signed, a byte from 0x80 up is negative and would count as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    line += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  if (text.size() > max) line += "...";
}

}  // namespace

void Refuse(httplib::Response& response, int status, std::string_view sentence, bool endsConnection) {
  response.status = status;
  response.set_content(JsonText(ErrorJson(sentence)), kJsonType);
  // The mark is set here but not cleared: a later Refuse without endsConnection leaves an earlier
  // one in force.
  if (Connection* connection = CurrentConnection(); connection != nullptr && endsConnection)
    connection->closeAfter = true;
}

std::string_view StatusSentence(int status) {
  switch (status) {
    case 400: return "The request is not one this server reads.";
    case 404: return "There is nothing at this address.";
    case 405: return "This address takes no such request.";
    case 408: return "The request did not arrive in time.";
    case 413: return "The request is larger than the server takes.";
    case 414: return "The address is too long.";
    case 416: return "No such part of the file.";
    default: return "The server could not answer the request.";
  }
}

void AddCommonHeaders(const httplib::Request& request, httplib::Response& response) {
  response.set_header("X-Content-Type-Options", "nosniff");
  if (IsApi(request.path)) {
    response.set_header("Access-Control-Allow-Origin", "*");
    if (!response.has_header("Cache-Control")) response.set_header("Cache-Control", "no-store");
  }
  if (const Connection* connection = CurrentConnection(); connection != nullptr && connection->closeAfter) {
    // set_header adds to a multimap, so without the erasing an answer could carry two Connection
    // values that disagree.
    response.headers.erase("Keep-Alive");
    response.headers.erase("Connection");
    response.set_header("Connection", "close");
  }
}

void LogRequest(const httplib::Request& request, const httplib::Response& response, std::string_view sender) {
  const Connection* connection = CurrentConnection();
  std::string line = InstantText(NowUnixMicros()) + " ";
  Printable(line, sender, 64);
  line += " \"";
  Printable(line, request.method, 16);
  line += ' ';
  Printable(line, request.target, 200);
  line += "\" " + std::to_string(response.status) + " ";
  line += response.has_header("Content-Length") ? response.get_header_value("Content-Length") : "0";
  if (connection != nullptr) {
    const auto took = std::chrono::steady_clock::now() - connection->requestStart;
    char millis[32];
    std::snprintf(millis, sizeof millis, " %.1fms", std::chrono::duration<double, std::milli>(took).count());
    line += millis;
    if (!connection->note.empty()) {
      line += " -- ";
      Printable(line, connection->note, 300);
    }
  }
  line += '\n';
  // One write a line, so that lines of threads answering at once never interleave.
  (void)!::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace zef
