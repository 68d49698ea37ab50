#pragma once

#include <string_view>

namespace zef {

// The web's names for the places of a keyboard's keys (KeyboardEvent.code), as the USB HID usages the
// keyboard core goes by: SDL's scan codes are those numbers already, the web names them in words.

// The usage of the key the web names `code`; 0 for a name of no key of a keyboard ("Unidentified").
int UsageOfCode(std::string_view code);
// The web's name of the key at `usage`; empty for none.
std::string_view CodeOfUsage(int usage);

}  // namespace zef
