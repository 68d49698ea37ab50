/*
 * Turns a session into lines of text. The constructor writes the start time and speed, and each
 * later event first passes through At, which writes a time line only when the machine time differs
 * from the last one written. Key and Speed then add their own line under that time and flush, so
 * finished events do not wait in the stream's buffer.
 */
#include "host/sdl/recorder.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace zef {

// 45,296,780,000 microseconds make 4,529,678 hundredths, which read 12:34:56.78; the hour wraps at
// 24.
std::string TimeOfDayText(Micros timeOfDay) {
  const long long hundredths = timeOfDay / 10'000;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hundredths / 360'000 % 24,
                hundredths / 6'000 % 60, hundredths / 100 % 60, hundredths % 100);
  return text;
}

// The fraction is padded to six digits: 2,000,045 gives 2.000045, not 2.45.
std::string SecondsText(Micros t) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(t / 1'000'000),
                static_cast<long long>(t % 1'000'000));
  return text;
}

namespace {

// The shortest text that reads back as the same double, so the replay's cost table is the same.
std::string FactorText(double speed) {
  char factor[32];
  // to_chars writes no terminating zero, so the string's end comes from result.ptr.
  const auto result = std::to_chars(factor, factor + sizeof factor, speed);
  return std::string(factor, result.ptr);
}

}  // namespace

Recorder::Recorder(std::ostream& out, Micros startTimeOfDay, double speed) : m_out(out) {
  m_out << "# A ZEF Pilot session; replay it with: zefpilot --script FILE --out DIR\n"
        << "start " << TimeOfDayText(startTimeOfDay) << "\n"
        << "speed " << FactorText(speed) << "\n";
  m_out.flush();
}

void Recorder::At(Micros at) {
  // m_at starts at -1, so an event at time 0 still gets its time line.
  if (at == m_at) return;
  m_at = at;
  m_out << "at " << SecondsText(at) << "\n";
}

void Recorder::Key(Micros at, bool down, std::string_view name, std::string_view note) {
  At(at);
  m_out << (down ? "down " : "up ") << name;
  if (!note.empty()) m_out << "  # " << note;
  m_out << "\n";
  m_out.flush();
}

void Recorder::Speed(Micros at, double speed) {
  At(at);
  m_out << "speed " << FactorText(speed) << "\n";
  m_out.flush();
}

void Recorder::Comment(std::string_view text) {
  m_out << "# " << text << "\n";
  m_out.flush();
}

}  // namespace zef
