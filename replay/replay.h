#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/result.h"
#include "host/script/reader.h"
#include "host/script/recorder.h"

namespace zef {

// A recording to play again: its keys, and its end when it states one.
struct Replay {
  Script script;
  std::optional<RunEnd> end;
};

// The replay that the recording `text` holds, its messages naming `source`.
Result<Replay> ReplayOfRecording(std::string_view text, std::string_view source);

// The replay that a link's inflated bytes hold, refused as the command line refuses a bad script.
Result<Replay> ReplayOfLinkBytes(std::string_view inflated);

// The replay that `linkOrFile` gives: a replay link (the page's address with its fragment, or the
// fragment alone), or a file that holds a recording or a link (native).
Result<Replay> ReadReplay(std::string_view linkOrFile);

}  // namespace zef
