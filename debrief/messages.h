#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"

namespace zef {

// The seven messages from the Empire's command, one for each rank or fate. Each waits for a key and
// hands over to the credits.
[[noreturn]] void ShowVictoryMessage(Console& console, const std::string& PilotName);
[[noreturn]] void ShowWingCommanderMessage(Console& console, const std::string& PilotName);
[[noreturn]] void ShowAceMessage(Console& console, const std::string& PilotName);
[[noreturn]] void ShowLieutenantMessage(Console& console, const std::string& PilotName);
[[noreturn]] void ShowRecoveryMessage(Console& console);
[[noreturn]] void ShowLuckyMessage(Console& console);
[[noreturn]] void ShowDisgraceMessage(Console& console);

// What every message screen opens with on the 640 x 480 screen: the head line in blue at row 5, its
// pieces printed one by one so that a long name wraps as printing does, then the body lines in cyan,
// one a row from row 6, all from column 10.
void ShowMessageFrame(Console& console, std::initializer_list<std::string_view> headPieces,
                      std::initializer_list<std::string_view> bodyLines);
// How every message screen ends: a key pressed from now on leads to the credits.
[[noreturn]] void FinishMessage(Console& console);

}  // namespace zef
