// A replay from the command line: a link, or a file that holds a recording or a link.
#include "host/script/script_file.h"
#include "replay/replay.h"
#include "replay/replay_link.h"

namespace zef {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::string_view(" \t\r\n").find(s.front()) != std::string_view::npos) s.remove_prefix(1);
  while (!s.empty() && std::string_view(" \t\r\n").find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}

}  // namespace

Result<Replay> ReadReplay(std::string_view linkOrFile) {
  if (IsReplayLink(linkOrFile)) {
    const Result<std::string> text = ReadReplayLink(Trim(linkOrFile));
    if (!text) return Failure{text.Error()};
    return ReplayOfRecording(*text, "replay link");
  }
  const std::string path(linkOrFile);
  const Result<std::string> file = ReadFileWithin(path, kMaxReplayFileBytes, "replay file");
  if (!file) return Failure{file.Error()};
  // A file of one line that is a link holds the link; anything else is a script.
  const std::string_view held = Trim(*file);
  if (IsReplayLink(held) && held.find('\n') == std::string_view::npos) {
    const Result<std::string> text = ReadReplayLink(held);
    if (!text) return Failure{path + ": " + text.Error()};
    return ReplayOfRecording(*text, path + "'s replay link");
  }
  return ReplayOfRecording(*file, path);
}

}  // namespace zef
