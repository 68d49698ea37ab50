#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/result.h"
#include "host/script/reader.h"
#include "host/script/recorder.h"

namespace zef {

// A recording in the compact form that a replay link carries (replay_link.h wraps it). Numbers are
// unsigned LEB128 (seven bits a byte, the lowest first, the top bit set on every byte but the last; at
// most nine bytes); a speed is an IEEE 754 double, eight bytes, little-endian. In order:
//   number  the time of day at the start, in hundredths of a second since midnight (below 8 640 000)
//   speed   the emulated PC's speed at the start, 0.01 to 1000
//   number  N, how many key names follow (at most kMaxKeyNames)
//   N times: number L (1 to kMaxKeyNameBytes), then L bytes of UTF-8: a key as a script names it
//   entries, each: number D, the microseconds since the previous entry (the first: since machine time
//   0), then number W, what happens at that machine time:
//     W = 0        the speed changes: a speed follows
//     W = 2 + 2i   key name i goes down (`down NAME`)
//     W = 3 + 2i   key name i comes up (`up NAME`)
//     W = 1        the end, the last entry: a number E follows, 0 when the recording states no end,
//                  1 + S when the program ended there with exit status S (0 to 255)
// Machine time only goes forward, and never past kMaxScriptMicros.
inline constexpr std::size_t kMaxKeyNames = 1024;
inline constexpr std::size_t kMaxKeyNameBytes = 32;

// The bytes of the recording that `script` holds, ended as `end` says (nothing: it states no end).
// Fails on what no recording holds: waits, idles, snaps, times that go back, a key let go that is not down.
Result<std::string> RecordingBytes(const Script& script, const std::optional<RunEnd>& end);

// The recording in `bytes` written as the recorder writes one, for ParseScript to read; fails with what
// is wrong with the bytes, in words that follow "the recording": "is cut short".
Result<std::string> RecordingScript(std::string_view bytes);

}  // namespace zef
