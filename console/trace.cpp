#include "console/trace.h"

#include <charconv>

#include "console/cp437.h"
#include "console/json.h"

namespace zef {

void TraceWriter::Begin(Micros start, Op op) {
  Flush();
  // The time as seconds with six decimals, without printf: the trace has a line for every operation.
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, start / 1'000'000).ptr;
  m_line = "{\"t\":";
  m_line.append(digits, end);
  m_line += '.';
  const Micros micros = start % 1'000'000;
  end = std::to_chars(digits, digits + sizeof digits, micros + 1'000'000).ptr;  // 1 and six digits
  m_line.append(digits + 1, end);
  m_line += ",\"op\":\"";
  m_line += OpName(op);
  m_line += "\",\"args\":[";
  m_argCount = 0;
}

void TraceWriter::Flush() {
  if (m_line.empty()) return;
  if (m_argCount >= 0) m_line += ']';
  m_line += "}\n";
  m_out << m_line;
  m_line.clear();
  m_argCount = -1;
}

void TraceWriter::Value(int v) { m_line += std::to_string(v); }
void TraceWriter::Value(float v) { AppendJsonNumber(m_line, v); }
void TraceWriter::Value(bool v) { m_line += v ? "true" : "false"; }
void TraceWriter::Value(std::string_view cp437) { AppendJsonString(m_line, Cp437ToUtf8(cp437)); }
void TraceWriter::Value(const std::optional<int>& v) {
  if (v) {
    Value(*v);
  } else {
    m_line += "null";
  }
}
void TraceWriter::Value(ScreenMode mode) {
  m_line += '"';
  m_line += ScreenModeName(mode);
  m_line += '"';
}
void TraceWriter::Value(const KeyBytes& key) {
  m_line += '[';
  for (std::size_t i = 0; i < key.bytes.size(); ++i) {
    if (i > 0) m_line += ',';
    m_line += std::to_string(static_cast<unsigned char>(key.bytes[i]));
  }
  m_line += ']';
}

}  // namespace zef
