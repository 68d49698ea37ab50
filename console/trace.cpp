#include "console/trace.h"

#include <charconv>
#include <cstddef>

#include "console/cp437.h"
#include "console/json.h"

namespace zef {

namespace {

// The lines are written out once this much has gathered.
constexpr std::size_t kWriteBytes = 64 * 1024;

void AppendWhole(std::string& out, int v) {
  char digits[12];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

}  // namespace

void TraceWriter::Begin(Micros start, Op op) {
  EndLine();
  if (m_text.size() >= kWriteBytes) Flush();
  // The time as seconds with six decimals, without printf: the trace has a line for every operation.
  char head[32] = "{\"t\":";
  char* end = std::to_chars(head + 5, head + sizeof head, start / 1'000'000).ptr;
  end = std::to_chars(end, head + sizeof head, start % 1'000'000 + 1'000'000).ptr;
  *(end - 7) = '.';  // over the 1 that gave the microseconds their six digits
  m_text.append(head, end);
  m_text += ",\"op\":\"";
  m_text += OpName(op);
  m_text += "\",\"args\":[";
  m_lineOpen = true;
  m_argCount = 0;
}

void TraceWriter::EndLine() {
  if (!m_lineOpen) return;
  if (m_argCount >= 0) m_text += ']';
  m_text += "}\n";
  m_lineOpen = false;
  m_argCount = -1;
}

void TraceWriter::Flush() {
  EndLine();
  m_out.Write(m_text);
  m_text.clear();
}

void TraceWriter::Value(int v) { AppendWhole(m_text, v); }
void TraceWriter::Value(float v) { AppendJsonNumber(m_text, v); }
void TraceWriter::Value(bool v) { m_text += v ? "true" : "false"; }
void TraceWriter::Value(std::string_view cp437) { AppendJsonString(m_text, Cp437ToUtf8(cp437)); }
void TraceWriter::Value(const std::optional<int>& v) {
  if (v) {
    Value(*v);
  } else {
    m_text += "null";
  }
}
void TraceWriter::Value(ScreenMode mode) {
  m_text += '"';
  m_text += ScreenModeName(mode);
  m_text += '"';
}
void TraceWriter::Value(const KeyBytes& key) {
  m_text += '[';
  for (std::size_t i = 0; i < key.bytes.size(); ++i) {
    if (i > 0) m_text += ',';
    AppendWhole(m_text, static_cast<unsigned char>(key.bytes[i]));
  }
  m_text += ']';
}

}  // namespace zef
