#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/result.h"
#include "host/script/reader.h"
#include "host/script/recorder.h"

namespace zef {

// A replay link is the page's address with a fragment that carries a recording:
//   https://zefpilot.example.org/#r1.PAYLOAD
// "r1" is the version of the link's form. PAYLOAD is the recording's bytes (recording_bytes.h)
// compressed by raw deflate (raw_deflate.h) and written in URL-safe base64 without padding
// (base64url.h). A link is outside input: a reader refuses a payload of more than kMaxLinkPayload
// characters before it decodes anything, stops inflating past kMaxRecordingBytes, and hands what it
// reads on only as a script text, which ParseScript reads as it reads any script.
inline constexpr int kReplayLinkVersion = 1;
inline constexpr std::size_t kMaxLinkPayload = 64 * 1024;
inline constexpr std::size_t kMaxRecordingBytes = 256 * 1024;

// The fragment ("#r1." and the payload) that carries the recording `script` holds, ended as `end` says.
Result<std::string> ReplayFragment(const Script& script, const std::optional<RunEnd>& end);

// Whether `text` is a replay link, whole or its fragment alone: it holds "#r", a version and a ".".
bool IsReplayLink(std::string_view text);

// The recording that replay link `link` carries, in the recorder's form; fails with a message that
// begins "the replay link".
Result<std::string> ReplayLinkScript(std::string_view link);

}  // namespace zef
