#include "host/headless/screen_picture.h"

namespace zef {

// The web build has no libpng: its headless runs leave the screens as JSON only.
Result<void> WriteScreenPicture(const Screen&, const std::filesystem::path&) { return {}; }

}  // namespace zef
