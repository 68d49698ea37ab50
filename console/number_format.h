#pragma once

#include <string>

namespace zef {

// A single-precision number as the console prints it: a sign place (blank or "-"), then at most
// 7 significant digits; whole numbers below 10 000 000 as plain digits, fractions without a leading
// zero (" .5"), very large and very small numbers with an exponent (" 1E+07", " 1.5E-08").
std::string FormatSingle(float value);

}  // namespace zef
