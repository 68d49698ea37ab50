#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zef {

// SHA-256 (FIPS 180-4) of `bytes`, by OpenSSL.
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// The same in 64 lowercase hex digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace zef
