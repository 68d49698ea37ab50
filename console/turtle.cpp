#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

#include "console/drawing.h"
#include "console/fault.h"

namespace zef {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

class CommandReader {
 public:
  explicit CommandReader(std::string_view text) : m_text(text) {}

  // The next command letter in upper case, or none at the end of the string.
  std::optional<char> NextLetter() {
    SkipBlanks();
    if (m_at == m_text.size()) return std::nullopt;
    return Upper(m_text[m_at++]);
  }

  // The decimal number after a command letter, 1 if there is none. A number that does not fit an int
  // is a fault: no move or colour could use it, and the PC rejects such an argument.
  int Number() {
    SkipBlanks();
    if (m_at == m_text.size() || !IsDigit(m_text[m_at])) return 1;
    long long value = 0;
    for (; m_at < m_text.size() && IsDigit(m_text[m_at]); ++m_at) {
      value = value * 10 + (m_text[m_at] - '0');
      Require(value <= std::numeric_limits<int>::max());
    }
    return static_cast<int>(value);
  }

 private:
  void SkipBlanks() {
    while (m_at < m_text.size() && IsBlank(m_text[m_at])) ++m_at;
  }

  std::string_view m_text;
  std::size_t m_at = 0;
};

int LimitPosition(long long v) { return static_cast<int>(std::clamp<long long>(v, -32768, 32767)); }

}  // namespace

// The PC's drawing-command language, as far as the game uses it: colour, scale, blind prefix and the
// four straight moves, each from LastPoint.
std::int64_t RunTurtle(Surface& surface, GraphicsState& state, int highestColour, std::string_view commands) {
  CommandReader reader(commands);
  std::int64_t visited = 0;
  bool blind = false;
  while (const std::optional<char> letter = reader.NextLetter()) {
    int dx = 0;
    int dy = 0;
    switch (*letter) {
      case 'C': {
        const int colour = reader.Number();
        Require(colour <= highestColour);
        state.turtleColour = colour;
        continue;
      }
      case 'S': {
        const int scale = reader.Number();
        Require(scale >= 1 && scale <= 255);
        state.turtleScale = scale;
        continue;
      }
      case 'B':
        reader.Number();  // taken and ignored, like any number after a command
        blind = true;
        continue;
      case 'U': dy = -1; break;
      case 'D': dy = 1; break;
      case 'L': dx = -1; break;
      case 'R': dx = 1; break;
      default: throw IllegalFunctionCall{};
    }
    const long long n = reader.Number();
    // A quarter of a pixel per unit of scale, the fraction dropped; without a scale, one pixel a unit.
    const long long distance = state.turtleScale ? n * *state.turtleScale / 4 : n;
    const Point from = state.lastPoint;
    const Point to{LimitPosition(from.x + dx * distance), LimitPosition(from.y + dy * distance)};
    if (!blind) visited += PlotLine(surface, from, to, static_cast<std::uint8_t>(state.turtleColour));
    state.lastPoint = to;
    blind = false;
  }
  return visited;
}

}  // namespace zef
