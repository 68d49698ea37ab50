#include "replay/replay.h"

#include "replay/replay_link.h"

namespace zef {

Result<Replay> ReplayOfRecording(std::string_view text, std::string_view source) {
  Result<Script> script = ParseScript(text, source);
  if (!script) return Failure{script.Error()};
  return Replay{std::move(*script), RecordedEnd(text)};
}

Result<Replay> ReplayOfLinkBytes(std::string_view inflated) {
  const Result<std::string> text = ReplayLinkRecording(inflated);
  if (!text) return Failure{text.Error()};
  return ReplayOfRecording(*text, "replay link");
}

}  // namespace zef
