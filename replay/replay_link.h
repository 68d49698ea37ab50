#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/result.h"
#include "host/script/reader.h"
#include "host/script/recorder.h"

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

// A link is made and read in steps, so that the page can deflate and inflate between them with the
// browser's own streams; natively MakeReplayLink and ReadReplayLink take every step with zlib.

// The bytes, to be deflated, of the recording that `script` holds, ended as `end` says, in the parts that
// deflate packs each by a code of its own; fails on what no recording holds and on a recording too long
// for a link.
Result<std::vector<std::string>> ReplayLinkBytes(const Script& script, const std::optional<RunEnd>& end);

// The fragment ("#r1." and the payload) of a recording's deflated bytes; fails when the link would be
// longer than a link may be.
Result<std::string> ReplayLinkFragment(std::string_view deflated);

// The deflated bytes that replay link `link` carries, its version and length checked; fails with a
// message that begins "the replay link".
Result<std::string> ReplayLinkDeflated(std::string_view link);

// The recording that a link's inflated bytes hold, in the recorder's form; fails with a message that
// begins "the replay link".
Result<std::string> ReplayLinkRecording(std::string_view inflated);

// The fragment of the link that carries the recording `script` holds, ended as `end` says (native).
Result<std::string> MakeReplayLink(const Script& script, const std::optional<RunEnd>& end);

// The recording that replay link `link` carries, in the recorder's form; fails with a message that
// begins "the replay link" (native).
Result<std::string> ReadReplayLink(std::string_view link);

}  // namespace zef
