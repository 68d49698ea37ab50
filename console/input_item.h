#pragma once

#include <string>
#include <string_view>

namespace zef {

// What line input makes of a typed line: one item, or a rejection that asks again.
struct InputItemResult {
  enum class Verdict { Accepted, Rejected, Overflow };
  Verdict verdict = Verdict::Rejected;
  std::string text;    // a text item
  float number = 0.f;  // a number item
};

// A text item: leading blanks and tabs skipped; a quoted text up to its closing quote, or everything
// up to a comma with trailing blanks removed. Only blanks may follow the item.
InputItemResult ParseTextItem(std::string_view line);

// A number item: decimal with an optional exponent (E or D), or &H hexadecimal or &O octal, with an
// optional type mark (! # % &); an empty line is 0. Only blanks may follow it.
InputItemResult ParseNumberItem(std::string_view line);

}  // namespace zef
