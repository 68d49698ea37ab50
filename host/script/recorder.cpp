#include "host/script/recorder.h"

#include <cstdio>

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "host/script/time_and_speed.h"

namespace zef {

std::optional<std::string> ScriptKeyName(std::uint16_t key, std::string_view bytes) {
  // The plainest name first; each is taken only if the reader's own table reads it back as this press,
  // so the writer restates none of the keyboard's rules.
  const auto readsBack = [&](const std::string& name) {
    const std::optional<KeyStroke> stroke = KeyStrokeByName(name);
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

Recorder::Recorder(std::ostream& out, Micros startTimeOfDay, double speed) : m_out(out) {
  m_out << "# A ZEF Pilot session; replay it with: zefpilot --script FILE --out DIR\n"
        << "start " << TimeOfDayText(startTimeOfDay) << "\n"
        << "speed " << SpeedText(speed) << "\n";
  m_out.flush();
}

void Recorder::At(Micros at) {
  if (at == m_at) return;
  m_at = at;
  m_out << "at " << SecondsText(at) << "\n";
}

void Recorder::Press(Micros at, std::uint16_t key, std::string_view bytes, std::string_view note) {
  const std::optional<std::string> name = ScriptKeyName(key, bytes);
  if (!name) {
    char what[64];
    std::snprintf(what, sizeof what, "a press that no script names: key %04X queueing %zu bytes",
                  static_cast<unsigned>(key), bytes.size());
    return Comment(what);
  }
  At(at);
  m_out << "down " << *name;
  if (!note.empty()) m_out << "  # " << note;
  m_out << "\n";
  m_out.flush();
  m_held.emplace(key, *name);
}

void Recorder::Release(Micros at, std::uint16_t key) {
  // Named as it went down; a key whose press went unwritten comes up unwritten too.
  const auto held = m_held.find(key);
  if (held == m_held.end()) return;
  At(at);
  m_out << "up " << held->second << "\n";
  m_out.flush();
  m_held.erase(held);
}

void Recorder::Speed(Micros at, double speed) {
  At(at);
  m_out << "speed " << SpeedText(speed) << "\n";
  m_out.flush();
}

void Recorder::Comment(std::string_view text) {
  m_out << "# " << text << "\n";
  m_out.flush();
}

}  // namespace zef
