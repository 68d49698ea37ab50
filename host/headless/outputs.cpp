/*
 * Saves one screen as a picture and then as JSON; a failed picture ends the call before the JSON
 * is opened.
 */
#include "host/headless/outputs.h"

#include <fstream>

#include "host/headless/screen_picture.h"
#include "host/render/screen_json.h"

namespace zef {

Result<void> WriteScreenFiles(const Screen& screen, Micros at, const std::filesystem::path& dir,
                              const std::string& name) {
  if (const Result<void> pictured = WriteScreenPicture(screen, dir / (name + ".png")); !pictured) return pictured;
  std::ofstream json(dir / (name + ".json"), std::ios::binary);
  json << ScreenJson(screen, at);
  // A file that failed to open also lands here, since its stream ignores the write.
  if (!json) return Failure{"cannot write " + (dir / (name + ".json")).string()};
  return {};
}

}  // namespace zef
