/*
 * Turns a recording into the fragment of a replay link and such a link back into script text.
 * Reading undoes the writing in reverse: FindVersion locates the payload, then come base64,
 * inflate and RecordingScript, each starting only when the step before succeeded. Both directions
 * hold to the same two size limits.
 */
#include "host/script/replay_link.h"

#include "host/script/base64url.h"
#include "host/script/raw_deflate.h"
#include "host/script/recording_bytes.h"

namespace zef {

namespace {

constexpr std::string_view kMark = "#r";

// Where the version's digits begin and how many there are; nothing when `text` holds no link.
struct Version {
  std::size_t at = 0;
  std::size_t digits = 0;
};

// Passes over a "#r" that is not followed by digits and a '.': "#read#r1.AB" gives at = 7 and
// digits = 1.
std::optional<Version> FindVersion(std::string_view text) {
  for (std::size_t mark = text.find(kMark); mark != std::string_view::npos; mark = text.find(kMark, mark + 1)) {
    const std::size_t at = mark + kMark.size();
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end > at && end < text.size() && text[end] == '.') return Version{at, end - at};
  }
  return std::nullopt;
}

Failure Refused(const std::string& why) { return Failure{"the replay link " + why}; }

}  // namespace

Result<std::string> ReplayFragment(const Script& script, const std::optional<RunEnd>& end) {
  const Result<std::vector<std::string>> parts = RecordingBytes(script, end);
  if (!parts) return Failure{parts.Error()};
  std::size_t size = 0;
  for (const std::string& part : *parts) size += part.size();
  // ReplayLinkScript gives RawInflate the same limit, so a longer recording would make a link that
  // cannot be read back.
  if (size > kMaxRecordingBytes) {
    return Failure{"the recording takes " + std::to_string(size) + " bytes, more than the " +
                   std::to_string(kMaxRecordingBytes) + " a replay link may hold"};
  }
  const std::string payload = Base64UrlText(RawDeflate({parts->begin(), parts->end()}));
  if (payload.size() > kMaxLinkPayload) {
    return Failure{"the recording makes a replay link of " + std::to_string(payload.size()) +
                   " characters, more than the " + std::to_string(kMaxLinkPayload) + " a link may hold"};
  }
  return std::string(kMark) + std::to_string(kReplayLinkVersion) + "." + payload;
}

// True for a link of any version, so that one of another version can still reach ReplayLinkScript
// and be refused by its number.
bool IsReplayLink(std::string_view text) { return FindVersion(text).has_value(); }

Result<std::string> ReplayLinkScript(std::string_view link) {
  const std::optional<Version> version = FindVersion(link);
  if (!version) return Refused("has no fragment #r1.");
  const std::string_view digits = link.substr(version->at, version->digits);
  // Compared as text, so a long run of digits cannot overflow, and "01" does not pass for version
  // 1.
  if (digits != std::to_string(kReplayLinkVersion)) {
    return Refused("is of version " + std::string(digits.substr(0, 9)) + "; this zefpilot reads version " +
                   std::to_string(kReplayLinkVersion));
  }
  // The + 1 steps over the '.', which FindVersion made sure of; the payload runs to the end of
  // `link` and may be empty.
  const std::string_view payload = link.substr(version->at + version->digits + 1);
  if (payload.size() > kMaxLinkPayload) {
    return Refused("holds " + std::to_string(payload.size()) + " characters, more than the " +
                   std::to_string(kMaxLinkPayload) + " a link may hold");
  }
  const Result<std::string> deflated = Base64UrlBytes(payload);
  if (!deflated) return Refused(deflated.Error());
  const Result<std::string> bytes = RawInflate(*deflated, kMaxRecordingBytes);
  if (!bytes) return Refused(bytes.Error());
  const Result<std::string> script = RecordingScript(*bytes);
  if (!script) return Refused(script.Error());
  return *script;
}

}  // namespace zef
