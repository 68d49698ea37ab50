#include "host/sdl/recorder.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace zef {

std::string TimeOfDayText(Micros timeOfDay) {
  const long long hundredths = timeOfDay / 10'000;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hundredths / 360'000 % 24,
                hundredths / 6'000 % 60, hundredths / 100 % 60, hundredths % 100);
  return text;
}

std::string SecondsText(Micros t) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(t / 1'000'000),
                static_cast<long long>(t % 1'000'000));
  return text;
}

Recorder::Recorder(std::ostream& out, Micros startTimeOfDay, double speed) : m_out(out) {
  // The shortest text that reads back as the same double, so the replay's cost table is the same.
  char factor[32];
  const auto result = std::to_chars(factor, factor + sizeof factor, speed);
  m_out << "# A ZEF Pilot session; replay it with: zefpilot --script FILE --out DIR\n"
        << "start " << TimeOfDayText(startTimeOfDay) << "\n"
        << "speed " << std::string_view(factor, static_cast<std::size_t>(result.ptr - factor)) << "\n";
  m_out.flush();
}

void Recorder::At(Micros at) {
  if (at == m_at) return;
  m_at = at;
  m_out << "at " << SecondsText(at) << "\n";
}

void Recorder::Key(Micros at, bool down, std::string_view name, std::string_view note) {
  // FIXME: a script reads "#" after down or up as a comment, so # goes down and up at once; exact unless
  // it was held long enough to repeat.
  if (name == "#") {
    if (!down) return;
    At(at);
    m_out << "key #  # held down for a moment; a script can only press and let go of it at once\n";
    m_out.flush();
    return;
  }
  At(at);
  m_out << (down ? "down " : "up ") << name;
  if (!note.empty()) m_out << "  # " << note;
  m_out << "\n";
  m_out.flush();
}

void Recorder::Comment(std::string_view text) {
  m_out << "# " << text << "\n";
  m_out.flush();
}

}  // namespace zef
