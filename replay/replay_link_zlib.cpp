// The whole of a link's making and reading, natively, where zlib deflates and inflates.
#include "replay/raw_deflate.h"
#include "replay/replay_link.h"

namespace zef {

Result<std::string> MakeReplayLink(const Script& script, const std::optional<RunEnd>& end) {
  const Result<std::vector<std::string>> parts = ReplayLinkBytes(script, end);
  if (!parts) return Failure{parts.Error()};
  return ReplayLinkFragment(RawDeflate({parts->begin(), parts->end()}));
}

Result<std::string> ReadReplayLink(std::string_view link) {
  const Result<std::string> deflated = ReplayLinkDeflated(link);
  if (!deflated) return Failure{deflated.Error()};
  const Result<std::string> bytes = RawInflate(*deflated, kMaxRecordingBytes);
  if (!bytes) return Failure{"the replay link " + bytes.Error()};
  return ReplayLinkRecording(*bytes);
}

}  // namespace zef
