#pragma once

#include <string>

#include "harness.h"

namespace zef::testing {

// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
bool CloseWindow(const std::string& display, unsigned long window);
// What the window shows now.
Picture CaptureWindow(const std::string& display, unsigned long window);

}  // namespace zef::testing
