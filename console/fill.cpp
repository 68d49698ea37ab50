#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include "console/drawing.h"
#include "console/row_search.h"

namespace zef {

namespace {

// A run or a left part on one pixel row, and whether painting it changed a pixel.
struct Span {
  int left = 0;
  int length = 0;
  bool changed = false;
  int Last() const { return left + length - 1; }
};

// The PC's paint routine works one pixel row at a time: runs are found by scanning right, left parts
// by scanning left, and it counts every pixel it looks at, which is what the fill costs. The PC looks
// at the pixels one by one; here each stretch is found by one search along the row and painted in one
// write, and the count is worked out from where the search stopped: every pixel up to the one that
// ended the stretch, that one included, but not the edge of the screen.
class RowPainter {
 public:
  RowPainter(Surface& surface, std::uint8_t paint, std::uint8_t border)
      : m_surface(surface), m_paint(paint), m_border(border) {}

  // Looks at no more than `budget` pixels from `column`, passing over border pixels; the first other
  // pixel starts a run painted up to the next border pixel or the right edge.
  std::optional<Span> ScanRight(int row, int column, int budget) {
    const int width = m_surface.Width();
    const int reach = std::max(0, std::min(budget, width - column));
    if (reach == 0) return std::nullopt;
    const std::span<const std::uint8_t> pixels = m_surface.Row(row);
    const int first = column + Index(FindOther(pixels.subspan(Size(column), Size(reach)), m_border));
    if (first == column + reach) {
      m_examined += reach;
      return std::nullopt;
    }
    const int end = first + 1 + Index(Find(pixels.subspan(Size(first + 1)), m_border));
    m_examined += end - column + (end < width ? 1 : 0);
    return Span{first, end - first, m_surface.PaintRow(row, first, end - 1, m_paint)};
  }

  // Paints leftwards from the pixel before `first` up to the previous border pixel or the left edge.
  Span ScanLeft(int row, int first) {
    const std::span<const std::uint8_t> before = m_surface.Row(row).first(Size(first));
    const std::size_t border = FindLast(before, m_border);
    const bool stopped = border != before.size();
    const int left = stopped ? Index(border) + 1 : 0;
    m_examined += first - left + (stopped ? 1 : 0);
    return Span{left, first - left, m_surface.PaintRow(row, left, first - 1, m_paint)};
  }

  std::int64_t Examined() const { return m_examined; }

 private:
  static std::size_t Size(int n) { return static_cast<std::size_t>(n); }
  static int Index(std::size_t n) { return static_cast<int>(n); }

  Surface& m_surface;
  std::uint8_t m_paint;
  std::uint8_t m_border;
  std::int64_t m_examined = 0;
};

// Room for the items of a full-screen fill and more, so that the flight loop's fills never allocate.
constexpr std::size_t kQueueReserve = 4096;

}  // namespace

// Scan-line fill with a first-in-first-out queue of row segments. A row spreads to its neighbours
// only where painting changed a pixel, the seed's own row excepted, so a fill of an area that already
// has the paint colour stops after one row each way.
std::int64_t AreaFill::Fill(Surface& surface, Point seed, std::uint8_t paint, std::uint8_t border) {
  if (!surface.Contains(seed.x, seed.y)) return 0;
  if (m_queue.capacity() < kQueueReserve) m_queue.reserve(kQueueReserve);
  m_queue.clear();
  std::size_t front = 0;
  RowPainter painter(surface, paint, border);

  // A budget of one: a seed on a border pixel finds no run and paints nothing.
  const std::optional<Span> seedRun = painter.ScanRight(seed.y, seed.x, 1);
  if (!seedRun) return painter.Examined();
  const Span seedLeft = painter.ScanLeft(seed.y, seedRun->left);
  const int seedLength = seedRun->Last() - seedLeft.left + 1;

  const auto push = [this](int row, int left, int length, int direction) {
    m_queue.push_back({row, left, length, direction});
  };
  const auto process = [&](const Item item) {
    const int row = item.row + item.direction;
    if (row < 0 || row >= surface.Height()) return;
    std::optional<Span> run = painter.ScanRight(row, item.left, item.length);
    if (!run) return;
    const Span left = painter.ScanLeft(row, run->left);
    if (left.length >= 2 && left.changed) push(row, left.left, left.length, -item.direction);
    if (left.changed || run->changed) push(row, left.left, left.length + run->length, item.direction);
    const int itemEnd = item.left + item.length;  // the first column past the item
    for (;;) {
      const int m = itemEnd - (run->Last() + 1);
      if (m > 0) {
        run = painter.ScanRight(row, run->Last() + 1, m);
        if (!run) return;
        if (run->changed) push(row, run->left, run->length, item.direction);
        continue;
      }
      if (m >= -1) return;
      // The run overhangs the item by two or more columns: look back at the row it came from there.
      const bool atRightEdge = run->Last() == surface.Width() - 1;
      push(row, atRightEdge ? itemEnd : itemEnd + 1, -m - 1, -item.direction);
      return;
    }
  };

  push(seed.y, seedLeft.left, seedLength, +1);
  process(Item{seed.y, seedLeft.left, seedLength, -1});
  while (front < m_queue.size()) {
    process(m_queue[front++]);
    // Drop the items already taken once they fill half the vector; moving the rest down is cheaper
    // than letting the vector grow through a long fill.
    if (front >= kQueueReserve / 2 && front * 2 >= m_queue.size()) {
      m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(front));
      front = 0;
    }
  }
  return painter.Examined();
}

}  // namespace zef
