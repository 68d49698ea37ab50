#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/costs.h"
#include "console/machine_time.h"
#include "console/screen_mode.h"
#include "console/text_sink.h"

namespace zef {

// The keys of ReadKeyNoWait, traced as arrays of byte values.
struct KeyBytes {
  std::string bytes;
};

// One JSON object a line for every console operation the game calls:
// {"t": seconds, "op": name, "args": [...], "ret": ...}. Texts are code page 437 shown as Unicode.
class TraceWriter {
 public:
  explicit TraceWriter(TextSink& out) : m_out(out) {}

  template <class... Args>
  void Record(Micros start, Op op, const Args&... args) {
    Begin(start, op);
    (Arg(args), ...);
  }
  template <class Ret>
  void Return(const Ret& value) {
    m_text += "],\"ret\":";
    m_argCount = -1;
    Value(value);
  }
  // Ends the open line and writes out every line.
  void Flush();

 private:
  void Begin(Micros start, Op op);
  void EndLine();
  template <class T>
  void Arg(const T& value) {
    if (m_argCount++ > 0) m_text += ',';
    Value(value);
  }
  void Value(int v);
  void Value(float v);
  void Value(bool v);
  void Value(std::string_view cp437);
  void Value(const std::string& cp437) { Value(std::string_view(cp437)); }
  void Value(const std::optional<int>& v);
  void Value(ScreenMode mode);
  void Value(const KeyBytes& key);

  TextSink& m_out;
  // The lines not yet written out, the open one last: the sink gets them in large pieces, not a line a call.
  std::string m_text;
  bool m_lineOpen = false;
  int m_argCount = -1;  // -1 once the arguments are closed
};

}  // namespace zef
