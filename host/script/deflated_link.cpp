/*
 * Packs a recording into a replay link's fragment and unpacks it again, passing the first failure
 * on at each step.
 */
#include "host/script/deflated_link.h"

#include "host/script/raw_deflate.h"
#include "host/script/recording_bytes.h"
#include "host/script/replay_link.h"

namespace zef {

Result<std::string> ReplayFragment(const Script& script, const std::optional<RunEnd>& end) {
  const Result<std::vector<std::string>> parts = RecordingBytes(script, end);
  if (!parts) return Failure{parts.Error()};
  std::size_t size = 0;
  for (const std::string& part : *parts) size += part.size();
  // Measured before packing against the limit ReplayLinkScript inflates with, so a recording
  // accepted here is not too large to read back.
  if (size > kMaxRecordingBytes) {
    return Failure{"the recording takes " + std::to_string(size) + " bytes, more than the " +
                   std::to_string(kMaxRecordingBytes) + " a replay link may hold"};
  }
  return ReplayFragmentOf(RawDeflate({parts->begin(), parts->end()}));
}

Result<std::string> ReplayLinkScript(std::string_view link) {
  const Result<std::string> deflated = ReplayLinkDeflated(link);
  if (!deflated) return Failure{deflated.Error()};
  const Result<std::string> bytes = RawInflate(*deflated, kMaxRecordingBytes);
  // RawInflate's errors are bare predicates such as "is cut short"; the prefix makes them
  // sentences.
  if (!bytes) return Failure{"the replay link " + bytes.Error()};
  return ReplayLinkRecording(*bytes);
}

}  // namespace zef
