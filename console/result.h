#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zef {

// Why something could not be done, in words for the person who asked for it.
struct Failure {
  std::string message;
};

/// The value of something that can fail, or the message that says why it failed (in the manner of
/// std::expected). Parsers, file writers and a host's Open return it.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

  explicit operator bool() const { return m_state.index() == 0; }
  T& operator*() { return std::get<0>(m_state); }
  const T& operator*() const { return std::get<0>(m_state); }
  T* operator->() { return &std::get<0>(m_state); }
  const T* operator->() const { return &std::get<0>(m_state); }
  // The message of a failure.
  const std::string& Error() const { return std::get<1>(m_state).message; }

 private:
  std::variant<T, Failure> m_state;
};

/// Success, or the message that says why it failed.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : m_failure(std::move(failure)) {}

  explicit operator bool() const { return !m_failure; }
  const std::string& Error() const { return m_failure->message; }

 private:
  std::optional<Failure> m_failure;
};

}  // namespace zef
