#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/result.h"
#include "host/script/reader.h"
#include "host/script/recorder.h"

namespace zef {

// Replay links (replay_link.h) made and read whole, with zlib's deflate.

// The fragment ("#r1." and the payload) that carries the recording `script` holds, ended as `end` says.
Result<std::string> ReplayFragment(const Script& script, const std::optional<RunEnd>& end);

// The recording that replay link `link` carries, in the recorder's form; fails with a message that
// begins "the replay link".
Result<std::string> ReplayLinkScript(std::string_view link);

}  // namespace zef
