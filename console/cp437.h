#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zef {

// Code page 437, the PC's character set, and Unicode.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The byte that shows `c`, or nothing when code page 437 has no such character.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);
// Bytes of code page 437 as UTF-8 text (control bytes show as their symbols: 01 is a smiling face).
std::string Cp437ToUtf8(std::string_view bytes);
// Decodes UTF-8 text into its characters; a stray continuation byte, a sequence cut short or one with
// a byte that does not continue it is skipped a byte at a time.
std::u32string Utf8ToUnicode(std::string_view utf8);
// Decodes UTF-8 text into code page 437 bytes; characters with no code page 437 form are dropped.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace zef
