#pragma once

#include <httplib.h>

#include <string_view>

namespace zef {

// An error answer: `status`, and {"error": sentence}. `endsConnection`: the connection closes after
// it, as it must where the request's body was left unread.
void Refuse(httplib::Response& response, int status, std::string_view sentence, bool endsConnection = false);

// The sentence of an error answer that the library made, by its status.
std::string_view StatusSentence(int status);

// The headers every answer carries, and those of the API's: CORS for a page on another site, no caching.
void AddCommonHeaders(const httplib::Request& request, httplib::Response& response);

// One line on the standard error for `request`, answered by `response`: the time, the sender, the
// request, the status, the bytes, the milliseconds it took, and why a flight was refused. Bytes that
// are no printable text are written as '?'.
void LogRequest(const httplib::Request& request, const httplib::Response& response, std::string_view sender);

}  // namespace zef
