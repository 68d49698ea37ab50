/*
 * One string holds the latest answer or message; the next Answer or Refuse replaces it, and may
 * free the bytes ZefAnswerData pointed to.
 */
#include "host/web/page_answer.h"

#include <emscripten.h>

namespace zef::page {

namespace {
std::string& Held() {
  static std::string answer;
  return answer;
}
}  // namespace

int Answer(std::string answer) {
  Held() = std::move(answer);
  return 0;
}

int Refuse(std::string message) {
  Held() = std::move(message);
  return 1;
}

}  // namespace zef::page

extern "C" EMSCRIPTEN_KEEPALIVE const char* ZefAnswerData() { return zef::page::Held().data(); }
// The bytes may include zeros, so the length goes separately.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefAnswerSize() { return static_cast<int>(zef::page::Held().size()); }
