#include "host/headless/screen_picture.h"

namespace zef {

// The web build has no libpng: its headless runs leave the screens as JSON only.
bool WriteScreenPicture(const Screen&, const std::filesystem::path&, std::string&) { return true; }

}  // namespace zef
