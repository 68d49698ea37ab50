// Scripts and the command line read numbers without the floating-point std::from_chars (the web build's
// C++ library has none), yet must take and refuse exactly the texts it does.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "console/decimal_text.h"

namespace zef {
namespace {

std::optional<double> FromChars(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

TEST(DecimalText, TakesAndRefusesWhatFromCharsDoes) {
  for (const char* text : {"0", "12", "-3", "0.5", ".25", "5.", "-.5", "1e3", "1E-2", "2.5e+1", "0003.10", "600",
                           "0.000001", "1e400", "", "-", ".", "+1", " 1", "1 ", "1e", "1e+", "0x10", "inf", "nan",
                           "1,5", "1..2", "e5", "--1", "12:00", "1.2.3", "3600.5"}) {
    EXPECT_EQ(ReadDecimal(text), FromChars(text)) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace zef
