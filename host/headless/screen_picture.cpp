/*
 * Chooses the PNG writer by screen mode: text is first rendered to RGB, while graphics pixels go
 * out unrendered beside their palette.
 */
#include "host/headless/screen_picture.h"

#include "host/render/frame.h"
#include "host/render/png.h"

namespace zef {

Result<void> WriteScreenPicture(const Screen& screen, const std::filesystem::path& png) {
  return screen.mode == ScreenMode::Text80x25
             ? WriteRgbPng(png.string(), RenderScreen(screen, BlinkPhases{}))
             : WriteIndexedPng(png.string(), screen.width, screen.height, screen.pixels.data(), screen.palette);
}

}  // namespace zef
