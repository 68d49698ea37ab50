/*
 * Wraps a recording's compact bytes as the fragment of an address, and unwraps them. Making a link
 * takes ReplayLinkBytes, a deflate by the caller, then ReplayLinkFragment; reading one takes
 * ReplayLinkDeflated, an inflate by the caller, then ReplayLinkRecording. FindVersion settles both
 * what counts as a link and where its payload begins.
 */
#include "replay/replay_link.h"

#include <optional>

#include "replay/base64url.h"
#include "replay/recording_bytes.h"

namespace zef {

namespace {

constexpr std::string_view kMark = "#r";

// Where the version's digits begin and how many there are; nothing when `text` holds no link.
struct Version {
  std::size_t at = 0;
  std::size_t digits = 0;
};

std::optional<Version> FindVersion(std::string_view text) {
  // A `#r` without digits and a dot after it is passed over: in `x#read#r1.AB` the first mark
  // fails on `e`, and the second gives `at` 8 and `digits` 1.
  for (std::size_t mark = text.find(kMark); mark != std::string_view::npos; mark = text.find(kMark, mark + 1)) {
    const std::size_t at = mark + kMark.size();
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end > at && end < text.size() && text[end] == '.') return Version{at, end - at};
  }
  return std::nullopt;
}

// The reasons passed on from Base64UrlBytes and RecordingScript begin at the verb, so they need
// this subject.
Failure Refused(const std::string& why) { return Failure{"the replay link " + why}; }

}  // namespace

bool IsReplayLink(std::string_view text) { return FindVersion(text).has_value(); }

Result<std::vector<std::string>> ReplayLinkBytes(const Script& script, const std::optional<RunEnd>& end) {
  Result<std::vector<std::string>> parts = RecordingBytes(script, end);
  if (!parts) return parts;
  std::size_t size = 0;
  for (const std::string& part : *parts) size += part.size();
  if (size > kMaxRecordingBytes) {
    return Failure{"the recording takes " + std::to_string(size) + " bytes, more than the " +
                   std::to_string(kMaxRecordingBytes) + " a replay link may hold"};
  }
  return parts;
}

Result<std::string> ReplayLinkFragment(std::string_view deflated) {
  const std::string payload = Base64UrlText(deflated);
  // Four characters carry three bytes, so 65536 characters have room for 49152 deflated bytes.
  if (payload.size() > kMaxLinkPayload) {
    return Failure{"the recording makes a replay link of " + std::to_string(payload.size()) +
                   " characters, more than the " + std::to_string(kMaxLinkPayload) + " a link may hold"};
  }
  return std::string(kMark) + std::to_string(kReplayLinkVersion) + "." + payload;
}

Result<std::string> ReplayLinkDeflated(std::string_view link) {
  const std::optional<Version> version = FindVersion(link);
  if (!version) return Refused("has no fragment #r1.");
  const std::string_view digits = link.substr(version->at, version->digits);
  // Compared as text, so that a long run of digits cannot overflow; `01` is refused too.
  if (digits != std::to_string(kReplayLinkVersion)) {
    return Refused("is of version " + std::string(digits.substr(0, 9)) + "; this zefpilot reads version " +
                   std::to_string(kReplayLinkVersion));
  }
  // The added 1 skips the dot that FindVersion found. The payload runs to the end of `link`, so a
  // trailing newline makes the decoding fail.
  const std::string_view payload = link.substr(version->at + version->digits + 1);
  if (payload.size() > kMaxLinkPayload) {
    return Refused("holds " + std::to_string(payload.size()) + " characters, more than the " +
                   std::to_string(kMaxLinkPayload) + " a link may hold");
  }
  Result<std::string> deflated = Base64UrlBytes(payload);
  if (!deflated) return Refused(deflated.Error());
  return deflated;
}

Result<std::string> ReplayLinkRecording(std::string_view inflated) {
  Result<std::string> script = RecordingScript(inflated);
  if (!script) return Refused(script.Error());
  return script;
}

}  // namespace zef
