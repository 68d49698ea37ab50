#include "replay/replay.h"

#include "replay/recording_bytes.h"
#include "replay/replay_link.h"

namespace zef {

Result<Replay> ReplayOfRecording(std::string_view text, std::string_view source) {
  Result<Script> script = ParseScript(text, source);
  if (!script) return Failure{script.Error()};
  Replay replay{std::move(*script), RecordedEnd(text)};
  // The link's own rules for its keys, as its bytes would be written: one rule for a link and a file
  // alike. The end it states is a claim that the replay itself checks (CheckEnd), not a rule of its keys.
  if (const Result<std::vector<std::string>> bytes = RecordingBytes(replay.script, std::nullopt); !bytes) {
    return Failure{std::string(source) + ": " + bytes.Error()};
  }
  return replay;
}

Result<Replay> ReplayOfLinkBytes(std::string_view inflated) {
  const Result<std::string> text = ReplayLinkRecording(inflated);
  if (!text) return Failure{text.Error()};
  return ReplayOfRecording(*text, "replay link");
}

}  // namespace zef
