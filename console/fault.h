#pragma once

namespace zef {

// Thrown inside the console when an argument is out of range; the operation that was called turns it
// into the "Illegal function call" fault.
struct IllegalFunctionCall {};

inline void Require(bool condition) {
  if (!condition) throw IllegalFunctionCall{};
}

}  // namespace zef
