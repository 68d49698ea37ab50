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
  // As a sentence, which the page shows as it is: the program's messages begin in lower case, for
  // the command line's "zefpilot: ..." before them.
  if (!message.empty() && message[0] >= 'a' && message[0] <= 'z')
    message[0] = static_cast<char>(message[0] - 'a' + 'A');
  if (!message.empty() && message.back() != '.' && message.back() != '!' && message.back() != '?') message += '.';
  Held() = std::move(message);
  return 1;
}

}  // namespace zef::page

extern "C" EMSCRIPTEN_KEEPALIVE const char* ZefAnswerData() { return zef::page::Held().data(); }
// The bytes may include zeros, so the length goes separately.
extern "C" EMSCRIPTEN_KEEPALIVE int ZefAnswerSize() { return static_cast<int>(zef::page::Held().size()); }
