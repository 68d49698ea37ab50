// Replay links and the recordings they carry, as anyone may hand them over. The reader never crashes
// and never trusts them: whatever it reads is a script that ParseScript reads, that holds only a
// recording's commands in order of time, and that makes the same recording again; the same bytes,
// deflated into a link, read as they read alone.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "replay/base64url.h"
#include "replay/raw_deflate.h"
#include "replay/recording_bytes.h"
#include "replay/replay_link.h"

namespace zef::testing {
namespace {

void CheckRecording(const std::string& text) {
  const Result<Script> script = ParseScript(text, "fuzz");
  ZEF_FUZZ_CHECK(script);
  ZEF_FUZZ_CHECK(script->startTimeOfDay && script->speed);
  Micros at = 0;
  for (const ScriptCommand& c : script->commands) {
    switch (c.kind) {
      case ScriptCommand::Kind::At:
        ZEF_FUZZ_CHECK(c.micros >= at && c.micros <= kMaxScriptMicros);
        at = c.micros;
        break;
      case ScriptCommand::Kind::Press:
      case ScriptCommand::Kind::Release:
      case ScriptCommand::Kind::Speed: break;
      default: ZEF_FUZZ_CHECK(!"a command no recording holds");
    }
  }
  const std::optional<RunEnd> end = RecordedEnd(text);
  ZEF_FUZZ_CHECK(!end || (end->at >= at && end->at <= kMaxScriptMicros));
  const Result<std::vector<std::string>> parts = RecordingBytes(*script, end);
  ZEF_FUZZ_CHECK(parts);
  std::string bytes;
  for (const std::string& part : *parts) bytes += part;
  const Result<std::string> again = RecordingScript(bytes);
  ZEF_FUZZ_CHECK(again && *again == text);
}

}  // namespace
}  // namespace zef::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zef;
  using namespace zef::testing;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The input as a link.
  const Result<std::string> linked = ReadReplayLink(input);
  if (linked) {
    CheckRecording(*linked);
  } else {
    ZEF_FUZZ_CHECK(linked.Error().rfind("the replay link ", 0) == 0);
  }

  // The input as the bytes a link carries, alone and in a link.
  const Result<std::string> read = RecordingScript(input);
  if (read) CheckRecording(*read);
  if (size > kMaxRecordingBytes) return 0;
  const Result<std::string> wrapped = ReadReplayLink("#r1." + Base64UrlText(RawDeflate({input})));
  ZEF_FUZZ_CHECK(static_cast<bool>(wrapped) == static_cast<bool>(read));
  if (read) {
    ZEF_FUZZ_CHECK(*wrapped == *read);
  } else {
    ZEF_FUZZ_CHECK(wrapped.Error() == "the replay link " + read.Error());
  }
  return 0;
}
