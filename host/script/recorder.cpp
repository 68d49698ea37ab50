/*
 * Writes a session's events as script lines and reads back the end a recording states. Each press
 * goes through HeldKeyNames, which finds its name and keeps it until the release, so a release is
 * written only when its press was written earlier. At adds a time line when the time has changed,
 * and Write hands the finished lines to the sinks. RecordedEnd finds the comment that End wrote,
 * and CheckEnd compares two such ends.
 */
#include "host/script/recorder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "host/script/time_and_speed.h"

namespace zef {

namespace {

// The comment that states a recorded end, before its time and status.
constexpr std::string_view kEndedAt = "# the program ended at ";
constexpr std::string_view kWithStatus = " with status ";

std::string EndText(const RunEnd& end) {
  return SecondsText(end.at) + std::string(kWithStatus) + std::to_string(end.status);
}

// The end an End comment states: "12.345678 with status 0", perhaps followed by more words.
std::optional<RunEnd> ReadEnd(std::string_view text) {
  const std::size_t with = text.find(kWithStatus);
  if (with == std::string_view::npos) return std::nullopt;
  const std::optional<Micros> at = ParseSecondsText(text.substr(0, with));
  const std::string_view status = text.substr(with + kWithStatus.size());
  RunEnd end;
  // from_chars stops at the first character that is no digit, so words may follow the number; 256
  // and -1 are read but refused by the range below.
  const auto [stop, ec] = std::from_chars(status.data(), status.data() + status.size(), end.status);
  if (!at || ec != std::errc() || stop == status.data() || end.status < 0 || end.status > 255) return std::nullopt;
  end.at = *at;
  return end;
}

}  // namespace

// Tries names in three rounds: the character itself, the named keys, then Ctrl or Alt with a
// letter or digit. The first that reads back wins, and a named key is tried bare before its
// modifiers.
std::optional<std::string> ScriptKeyName(std::uint16_t key, std::string_view bytes) {
  // The plainest name first; each is taken only if the reader's own table reads it back as this press,
  // so the writer restates none of the keyboard's rules.
  const auto readsBack = [&](const std::string& name) {
    // The bytes must match as well as the key, since "a" and "A" share a key and differ in what
    // they queue.
    const std::optional<InputEvent> stroke = KeyStrokeByName(name);
    return stroke && stroke->key == key && stroke->bytes == bytes;
  };
  // A character names itself, but for the blank, which a script's words cannot hold.
  if (bytes.size() == 1) {
    const std::string name = bytes == " " ? std::string("Space") : Cp437ToUtf8(bytes);
    if (readsBack(name)) return name;
  }
  for (const NamedKey& named : NamedKeys()) {
    if (named.code != key) continue;
    for (const char* modifier : {"", "Shift+", "Ctrl+", "Alt+"}) {
      const std::string name = modifier + std::string(named.name);
      if (readsBack(name)) return name;
    }
  }
  for (const char* modifier : {"Ctrl+", "Alt+"}) {
    for (const char c : std::string_view("abcdefghijklmnopqrstuvwxyz0123456789")) {
      if (ScanCodeOfCharacter(static_cast<std::uint8_t>(c)) != key) continue;
      const std::string name = modifier + std::string(1, c);
      if (readsBack(name)) return name;
    }
  }
  return std::nullopt;
}

// A key pressed again before its release gets a second entry, so two downs need two ups.
std::optional<std::string> HeldKeyNames::Press(std::uint16_t key, std::string_view bytes) {
  std::optional<std::string> name = ScriptKeyName(key, bytes);
  if (name) m_held.emplace(key, *name);
  return name;
}

std::optional<std::string> HeldKeyNames::Release(std::uint16_t key) {
  const auto held = m_held.find(key);
  if (held == m_held.end()) return std::nullopt;
  std::string name = std::move(held->second);
  m_held.erase(held);
  return name;
}

// The start and speed lines must come before any event: ParseScript refuses a start once the run
// has begun and takes a later speed as a change, not a setting. The sinks are not owned and must
// outlive the recorder.
Recorder::Recorder(std::vector<TextSink*> outs, Micros startTimeOfDay, double speed) : m_outs(std::move(outs)) {
  Write("# A ZEF Pilot session; replay it with: zefpilot --script FILE --out DIR\nstart " +
        TimeOfDayText(startTimeOfDay) + "\nspeed " + SpeedText(speed) + "\n");
}

void Recorder::Write(const std::string& lines) {
  for (TextSink* out : m_outs) out->Write(lines);
}

void Recorder::At(Micros at, std::string& lines) {
  // m_at begins at -1, so even an event at time 0 gets its `at` line. A key down and up at the
  // same time share one.
  if (at == m_at) return;
  m_at = at;
  lines += "at " + SecondsText(at) + "\n";
}

bool Recorder::Press(Micros at, std::uint16_t key, std::string_view bytes, std::string_view note) {
  const std::optional<std::string> name = m_held.Press(key, bytes);
  if (!name) {
    char what[64];
    std::snprintf(what, sizeof what, "a press that no script names: key %04X queueing %zu bytes",
                  static_cast<unsigned>(key), bytes.size());
    Comment(what);
    return false;
  }
  std::string lines;
  At(at, lines);
  lines += "down " + *name;
  if (!note.empty()) lines += "  # " + std::string(note);
  Write(lines + "\n");
  return true;
}

bool Recorder::Release(Micros at, std::uint16_t key) {
  // Named as it went down; a key whose press went unwritten comes up unwritten too.
  const std::optional<std::string> name = m_held.Release(key);
  if (!name) return false;
  std::string lines;
  At(at, lines);
  Write(lines + "up " + *name + "\n");
  return true;
}

// An `at` line stands before this one, written here or by an earlier event, so ParseScript reads
// the speed as a change during the run even when no key came first.
void Recorder::Speed(Micros at, double speed) {
  std::string lines;
  At(at, lines);
  Write(lines + "speed " + SpeedText(speed) + "\n");
}

void Recorder::Record(const InputEvent& event, std::string_view note) {
  switch (event.kind) {
    case InputEvent::Kind::KeyPress: Press(event.at, event.key, event.bytes, note); break;
    case InputEvent::Kind::KeyRelease: Release(event.at, event.key); break;
    case InputEvent::Kind::Speed: Speed(event.at, event.speed); break;
    case InputEvent::Kind::Quit: break;
  }
}

void Recorder::End(const RunEnd& end) { Write(std::string(kEndedAt) + EndText(end) + "\n"); }

void Recorder::Comment(std::string_view text) { Write("# " + std::string(text) + "\n"); }

// Scans to the end of the script; a later end comment that cannot be read leaves the earlier one
// in place.
std::optional<RunEnd> RecordedEnd(std::string_view script) {
  std::optional<RunEnd> end;
  for (std::size_t at = 0; at < script.size();) {
    const std::size_t stop = std::min(script.find('\n', at), script.size());
    std::string_view line = script.substr(at, stop - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(kEndedAt)) {
      if (const std::optional<RunEnd> stated = ReadEnd(line.substr(kEndedAt.size()))) end = stated;
    }
    at = stop + 1;
  }
  return end;
}

Result<void> CheckEnd(const RunEnd& recorded, const RunEnd& replayed) {
  if (replayed == recorded) return {};
  return Failure{"the replay ended at " + EndText(replayed) + ", the recording at " + EndText(recorded)};
}

}  // namespace zef
