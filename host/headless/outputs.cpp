#include "host/headless/outputs.h"

#include <fstream>

#include "host/render/frame.h"
#include "host/render/png.h"
#include "host/render/screen_json.h"

namespace zef {

Result<void> WriteScreenFiles(const Screen& screen, Micros at, const std::filesystem::path& dir,
                              const std::string& name) {
  const std::filesystem::path png = dir / (name + ".png");
  const Result<void> pictured =
      screen.mode == ScreenMode::Text80x25
          ? WriteRgbPng(png.string(), RenderScreen(screen, RenderOptions{}))
          : WriteIndexedPng(png.string(), screen.width, screen.height, screen.pixels.data(), screen.palette);
  if (!pictured) return pictured;
  std::ofstream json(dir / (name + ".json"), std::ios::binary);
  json << ScreenJson(screen, at);
  if (!json) return Failure{"cannot write " + (dir / (name + ".json")).string()};
  return {};
}

}  // namespace zef
