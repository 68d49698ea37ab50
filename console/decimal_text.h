#pragma once

#include <optional>
#include <string_view>

namespace zef {

// The number that the whole of `text` writes in decimal ("12", "-0.5", "1e3", ".25"), as std::from_chars
// reads it: no sign but a leading minus, no spaces, no hexadecimal. Nothing for any other text; an
// infinity or NaN is not read either. (The web build's C++ library has no floating-point from_chars.)
std::optional<double> ReadDecimal(std::string_view text);

}  // namespace zef
