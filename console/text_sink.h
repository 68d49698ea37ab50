#pragma once

#include <string>
#include <string_view>

namespace zef {

// Where a record of the program's run goes as it is written: the trace, a recording. The page keeps it
// in memory (StringSink), a native run writes it to a file (StreamSink).
class TextSink {
 public:
  virtual ~TextSink() = default;
  // Appends `text`. A sink that writes to a file has written it through when this returns, so that what
  // a crash leaves holds everything written before it.
  virtual void Write(std::string_view text) = 0;
};

// The text, kept in a string.
class StringSink final : public TextSink {
 public:
  void Write(std::string_view text) override { m_text.append(text); }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

}  // namespace zef
