#pragma once

#include <filesystem>

#include "console/result.h"
#include "console/screen.h"

namespace zef {

// The picture of a snap or of the last screen: in a graphics mode an indexed PNG of the palette indices
// themselves, in the text mode the picture the VGA shows. A build without a PNG writer writes none.
Result<void> WriteScreenPicture(const Screen& screen, const std::filesystem::path& png);

}  // namespace zef
