#include "console/decimal_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zef {

std::optional<double> ReadDecimal(std::string_view text) {
  // What strtod takes beyond a decimal number (spaces, a plus sign, hexadecimal, "inf") is refused first.
  bool digits = false;
  std::size_t i = text.starts_with('-') ? 1 : 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) digits = true;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) digits = true;
  }
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // An "e" with no digits after it ends the number before it, as from_chars reads it.
    if (j > exponentStart) i = j;
  }
  if (i != text.size()) return std::nullopt;
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace zef
