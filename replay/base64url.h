#pragma once

#include <string>
#include <string_view>

#include "console/result.h"

namespace zef {

// The URL-safe base64 of RFC 4648, section 5 (A-Z a-z 0-9 - _), without the padding: it goes into an
// address as it stands.
std::string Base64UrlText(std::string_view bytes);

// The bytes such a text writes; fails on any other character, or on a length that no bytes make.
Result<std::string> Base64UrlBytes(std::string_view text);

}  // namespace zef
