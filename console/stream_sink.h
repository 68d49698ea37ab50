#pragma once

#include <ostream>
#include <string_view>

#include "console/text_sink.h"

namespace zef {

// The text, written through to a stream (a native run's file): each piece is flushed as it comes. A
// stream that fails stays failed, for its owner to tell.
class StreamSink final : public TextSink {
 public:
  explicit StreamSink(std::ostream& out) : m_out(out) {}
  void Write(std::string_view text) override {
    m_out.write(text.data(), static_cast<std::streamsize>(text.size()));
    m_out.flush();
  }

 private:
  std::ostream& m_out;
};

}  // namespace zef
