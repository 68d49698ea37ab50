#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/result.h"
#include "host/script/reader.h"
#include "host/script/recorder.h"
#include "replay/replay_link.h"

namespace zef {

// A recording to play again: its keys, and its end when it states one.
struct Replay {
  Script script;
  std::optional<RunEnd> end;
};

// The most a file that --replay or --share reads may hold, a recording or a link. A recording's text
// takes some three to five bytes for each of its compact bytes (measured on whole games: 3.3 to 5.3),
// so 2 MiB holds the text of any recording a link can carry (kMaxRecordingBytes of them), with room;
// a link takes at most kMaxLinkPayload and the page's address.
inline constexpr std::size_t kMaxReplayFileBytes = 8 * kMaxRecordingBytes;

// The replay that the recording `text` holds, its messages naming `source`. A replay is held to the
// rules of what a link can carry, wherever it comes from: keys at their machine times (no wait, idle
// or snap), time never going back, each key let go only while it is down. The end it states is checked
// by playing it.
Result<Replay> ReplayOfRecording(std::string_view text, std::string_view source);

// The replay that a link's inflated bytes hold, refused as the command line refuses a bad script.
Result<Replay> ReplayOfLinkBytes(std::string_view inflated);

// The replay that `linkOrFile` gives: a replay link (the page's address with its fragment, or the
// fragment alone), or a file that holds a recording or a link (native).
Result<Replay> ReadReplay(std::string_view linkOrFile);

}  // namespace zef
