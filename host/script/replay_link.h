#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/result.h"

namespace zef {

// A replay link is the page's address with a fragment that carries a recording:
//   https://zefpilot.example.org/#r1.PAYLOAD
// "r1" is the version of the link's form. PAYLOAD is the recording's bytes (recording_bytes.h)
// compressed by raw deflate (natively zlib, in the page the browser's CompressionStream) and written in
// URL-safe base64 without padding (base64url.h). A link is outside input: a reader refuses a payload of
// more than kMaxLinkPayload characters before it decodes anything, stops inflating past
// kMaxRecordingBytes, and hands what it reads on only as a script text, which ParseScript reads as it
// reads any script.
inline constexpr int kReplayLinkVersion = 1;
inline constexpr std::size_t kMaxLinkPayload = 64 * 1024;
inline constexpr std::size_t kMaxRecordingBytes = 256 * 1024;

// Whether `text` is a replay link, whole or its fragment alone: it holds "#r", a version and a ".".
bool IsReplayLink(std::string_view text);

// The fragment ("#r1." and the payload) of a recording's deflated bytes; fails when the link would be
// longer than a link may be.
Result<std::string> ReplayFragmentOf(std::string_view deflated);

// The deflated bytes that replay link `link` carries, its version and length checked; fails with a
// message that begins "the replay link".
Result<std::string> ReplayLinkDeflated(std::string_view link);

// The recording that a link's inflated bytes hold, in the recorder's form; fails with a message that
// begins "the replay link".
Result<std::string> ReplayLinkRecording(std::string_view inflated);

}  // namespace zef
