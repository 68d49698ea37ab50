#pragma once

#include <string>

namespace zef::page {

// How the program's exported functions answer the page: each returns 0 with its answer, text or bytes,
// or 1 with a message that says what is wrong, made a sentence to show as it is; the page then reads
// the answer with ZefAnswerData and ZefAnswerSize.
int Answer(std::string answer);
int Refuse(std::string message);

}  // namespace zef::page
