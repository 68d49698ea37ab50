#include <cstddef>
#include <optional>

#include "console/drawing.h"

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
// by scanning left. It counts every pixel it looks at, which is what the fill costs.
class RowPainter {
 public:
  RowPainter(Surface& surface, std::uint8_t paint, std::uint8_t border)
      : m_surface(surface), m_paint(paint), m_border(border) {}

  // Looks at no more than `budget` pixels from `column`, passing over border pixels; the first other
  // pixel starts a run painted up to the next border pixel or the right edge.
  std::optional<Span> ScanRight(int row, int column, int budget) {
    int x = column;
    for (; budget > 0 && x < m_surface.Width(); ++x, --budget) {
      if (!IsBorder(x, row)) break;
    }
    if (budget <= 0 || x >= m_surface.Width()) return std::nullopt;
    Span run{x, 0, Paint(x, row)};
    for (++x; x < m_surface.Width() && !IsBorder(x, row); ++x) run.changed |= Paint(x, row);
    run.length = x - run.left;
    return run;
  }

  // Paints leftwards from the pixel before `first` up to the previous border pixel or the left edge.
  Span ScanLeft(int row, int first) {
    Span part{first, 0, false};
    for (int x = first - 1; x >= 0 && !IsBorder(x, row); --x) {
      part.changed |= Paint(x, row);
      part.left = x;
    }
    part.length = first - part.left;
    return part;
  }

  std::int64_t Examined() const { return m_examined; }

 private:
  bool IsBorder(int x, int y) {
    ++m_examined;
    return m_surface.Row(y)[static_cast<std::size_t>(x)] == m_border;
  }
  bool Paint(int x, int y) {
    const bool changed = m_surface.Row(y)[static_cast<std::size_t>(x)] != m_paint;
    m_surface.Plot(x, y, m_paint);
    return changed;
  }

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
