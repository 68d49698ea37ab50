#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "console/result.h"
#include "console/text_sink.h"

namespace zef {

// A recording written into a file while the player plays, each write checked: the recorder writes a
// line at a time, and the first write that fails (a full disk, a file grown past its limit) is kept,
// so that the recording counts as whole only when every write, the flush to the disk and the close
// succeeded. The recorder writes to it as to any sink; Out() is the same file as a stream.
class RecordingFile final : public TextSink {
 public:
  // Whether a recording that could not be written whole is left for the player or removed.
  enum class WhenBroken { Keep, Remove };

  // The player's own file, made or emptied: --record FILE.
  static Result<std::unique_ptr<RecordingFile>> Create(const std::filesystem::path& path);

  // Takes `fd`, open for writing on `path`.
  RecordingFile(std::filesystem::path path, int fd, WhenBroken whenBroken);
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;
  ~RecordingFile() override;

  // Each piece goes straight to the file.
  void Write(std::string_view text) override { m_out.write(text.data(), static_cast<std::streamsize>(text.size())); }
  std::ostream& Out() { return m_out; }
  const std::filesystem::path& Path() const { return m_path; }

  // Flushes the recording to the disk and closes it; fails, saying why, when any of it failed, and then
  // removes the file if it was made so.
  Result<void> Finish();

 private:
  // Each write straight to the file, as the recorder flushes each line anyway.
  class Buffer final : public std::streambuf {
   public:
    explicit Buffer(int fd) : m_fd(fd) {}
    int Error() const { return m_error; }
    // The flush and the close; the first failure of all.
    int Close();

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

   private:
    bool Write(const char* text, std::size_t count);
    int m_fd;
    int m_error = 0;
  };

  std::filesystem::path m_path;
  Buffer m_buffer;
  std::ostream m_out;
  WhenBroken m_whenBroken;
};

}  // namespace zef
