#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
//   number  E, how many events follow: each a key going down or up, or a change of speed
//   E numbers  what each event is: 0 the speed changes, 1 + 2i key name i goes down (`down NAME`),
//              2 + 2i key name i comes up (`up NAME`)
//   E bytes    the lowest byte of each event's delta D: the microseconds since the event before (the
//              first: since machine time 0)
//   E bytes    the second byte of each D
//   E numbers  the rest of each D, D >> 16
//   speeds     one for each event 0, in order: the new speed
//   number     the microseconds from the last event to the end of the program
//   number     0 when the recording states no end; 1 + S when the program ended with exit status S
// Machine time only goes forward, and never past kMaxScriptMicros. The columns keep alike bytes
// together, which deflate packs the tighter: the low bytes of times to the microsecond are near random,
// the kinds of event are not.
inline constexpr std::size_t kMaxKeyNames = 1024;
inline constexpr std::size_t kMaxKeyNameBytes = 32;

// The bytes of the recording that `script` holds, ended as `end` says (nothing: it states no end), in
// their parts: the start, the speed, the names and the count of events, then each column. Fails on
// what no recording holds: waits, idles, snaps, times that go back, a key let go that is not down.
Result<std::vector<std::string>> RecordingBytes(const Script& script, const std::optional<RunEnd>& end);

// The recording in `bytes` written as the recorder writes one, for ParseScript to read; fails with what
// is wrong with the bytes, in words that follow "the recording": "is cut short".
Result<std::string> RecordingScript(std::string_view bytes);

}  // namespace zef
