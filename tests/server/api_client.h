/*
 * Sends one HTTP request to a running server over a fresh client and turns the result into a plain
 * value whose status is 0 when no answer came.
 */
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <string>

#include "server/server_under_test.h"

namespace zef::testing {

// An answer of the server under test, its JSON read (null when it holds none).
struct Answer {
  int status = 0;
  std::string body;
  httplib::Headers headers;
  nlohmann::json json;
  std::string Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
  }
};

inline Answer AnswerOf(const httplib::Result& result) {
  if (!result) return {};
  Answer answer{result->status, result->body, result->headers, nlohmann::json()};
  // Parsing with exceptions off gives a discarded value for a body that is not JSON; contains()
  // and is_object() are false on it.
  answer.json = nlohmann::json::parse(result->body, nullptr, false);
  return answer;
}

inline Answer Send(const ServerUnderTest& server, const std::string& link) {
  return AnswerOf(server.Client().Post("/api/flights", link, "text/plain;charset=UTF-8"));
}

inline Answer Get(const ServerUnderTest& server, const std::string& path, const httplib::Headers& headers = {}) {
  return AnswerOf(server.Client().Get(path, headers));
}

}  // namespace zef::testing
