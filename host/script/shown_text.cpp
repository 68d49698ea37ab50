/*
 * Decodes text one UTF-8 character at a time, to tell whether it can be shown as it is or to
 * escape what cannot. Both public functions walk the text with the same helper, which returns a
 * character's length, or 0 for a byte to refuse. They therefore agree: text that passes the check
 * comes out of the escaping unchanged.
 */
#include "host/script/shown_text.h"

#include <cstdint>

namespace zef {

namespace {

// The length of the character that starts at `at` when it is well-formed UTF-8 (shortest form, no
// surrogate, at most U+10FFFF) and no control character; 0 otherwise.
std::size_t PlainCharacterAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  std::size_t length = 0;
  char32_t c = 0;
  // C0 and C1 are left out because they could only start an overlong form of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Six bits per byte: E2 82 AC gives 0x2, 0x82, then U+20AC.
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  const bool shortest = (length == 3 && c >= 0x800) || (length == 4 && c >= 0x10000) || length == 2;
  if (!shortest || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF || (c >= 0x80 && c <= 0x9F)) return 0;
  return length;
}

}  // namespace

bool IsPlainText(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PlainCharacterAt(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string ShownText(std::string_view text) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PlainCharacterAt(text, at);
    if (length > 0) {
      shown.append(text.substr(at, length));
      at += length;
      continue;
    }
    // Only one byte is consumed, so decoding resumes at the next: C2 9B (U+009B) becomes \xC2\x9B.
    const auto b = static_cast<std::uint8_t>(text[at++]);
    shown.append("\\x").append(1, kHex[b >> 4]).append(1, kHex[b & 0x0F]);
  }
  return shown;
}

}  // namespace zef
