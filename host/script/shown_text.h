#pragma once

#include <string>
#include <string_view>

namespace zef {

// Text from outside (a name in a hall of fame, a key's name in a link, a word of a script) that a
// message shows on a terminal. A terminal takes the C0 controls, DEL and the C1 controls (U+0080 to
// U+009F, and bytes 0x80 to 0x9F where it reads 8-bit controls) as commands: ESC [ and CSI move the
// cursor, clear the screen, set the title.

// Whether `text` is well-formed UTF-8 without a control character: it can be shown as it is.
bool IsPlainText(std::string_view text);

// `text` with each control character and each byte that is no part of well-formed UTF-8 written as
// \xNN, for a message.
std::string ShownText(std::string_view text);

}  // namespace zef
