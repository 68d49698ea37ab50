/*
 * A constant table of on-screen buttons, handed out as a view that stays valid throughout the run.
 */
#include "host/web/touch_buttons.h"

#include <array>

namespace zef {

namespace {

// The arrows form a cross: the centre cell, row 1, column 1, stays empty.
constexpr std::array<TouchButton, 7> kButtons = {{
    {"ArrowUp", "\u25B2", 0, 0, 1},
    {"ArrowLeft", "\u25C0", 0, 1, 0},
    {"ArrowRight", "\u25B6", 0, 1, 2},
    {"ArrowDown", "\u25BC", 0, 2, 1},
    {"Space", "Fire", 1, 0, 0},
    {"Enter", "Enter", 1, 1, 0},
    {"Escape", "Esc", 1, 2, 0},
}};

}  // namespace

std::span<const TouchButton> TouchButtons() { return kButtons; }

}  // namespace zef
