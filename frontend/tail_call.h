#pragma once

namespace zef {

// The menu and the instructions end by calling the menu again, a call that never returns. Rather than
// nest, each hands back the call it would make and RunProgram makes it, so that a session of any
// length runs in constant stack while every menu still starts afresh.
enum class TailCall { RunMainMenu, ShowInstructions };

}  // namespace zef
