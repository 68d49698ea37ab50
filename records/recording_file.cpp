/*
 * Writes a recording through a stream that holds no bytes back and remembers its first error. Once
 * an error is set, the buffer writes nothing more; Finish closes the file and turns that error
 * into a message. The destructor closes too but reports nothing, so a caller that must know the
 * outcome calls Finish.
 */
#include "records/recording_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zef {

Result<std::unique_ptr<RecordingFile>> RecordingFile::Create(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Failure{"cannot write the recording " + path.string() + ": " + std::strerror(errno)};
  return std::make_unique<RecordingFile>(path, fd, WhenBroken::Keep);
}

// m_out keeps the address of m_buffer, which is declared before it and so outlives it.
RecordingFile::RecordingFile(std::filesystem::path path, int fd, WhenBroken whenBroken)
    : m_path(std::move(path)), m_buffer(fd), m_out(&m_buffer), m_whenBroken(whenBroken) {}

RecordingFile::~RecordingFile() { m_buffer.Close(); }

Result<void> RecordingFile::Finish() {
  const int error = m_buffer.Close();
  if (error == 0) return {};
  std::string message = "the recording " + m_path.string() + " could not be written whole: " + std::strerror(error);
  if (m_whenBroken == WhenBroken::Remove) {
    ::unlink(m_path.c_str());
    message += "; it is removed, and its flight does not enter the hall of fame";
  } else {
    message += "; its flight does not enter the hall of fame";
  }
  return Failure{message};
}

bool RecordingFile::Buffer::Write(const char* text, std::size_t count) {
  if (m_error != 0 || m_fd < 0) return false;
  while (count > 0) {
    const ssize_t wrote = ::write(m_fd, text, count);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A write that returns zero sets no errno, so EIO is recorded in its place.
      m_error = wrote == 0 ? EIO : errno;
      return false;
    }
    text += wrote;
    count -= static_cast<std::size_t>(wrote);
  }
  return true;
}

RecordingFile::Buffer::int_type RecordingFile::Buffer::overflow(int_type c) {
  // An eof carries no character to write; not_eof tells the stream that this is no failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return Write(&byte, 1) ? c : traits_type::eof();
}

std::streamsize RecordingFile::Buffer::xsputn(const char* text, std::streamsize count) {
  return Write(text, static_cast<std::size_t>(count)) ? count : 0;
}

// A second call finds m_fd at -1 and returns the same error, so the destructor may follow Finish.
int RecordingFile::Buffer::Close() {
  if (m_fd < 0) return m_error;
  if (m_error == 0 && ::fsync(m_fd) != 0) m_error = errno;
  if (::close(m_fd) != 0 && m_error == 0) m_error = errno;
  m_fd = -1;
  return m_error;
}

}  // namespace zef
