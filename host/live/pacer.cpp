/*
 * Converts between wall time and machine time through one shared anchor and rate.
 */
#include "host/live/pacer.h"

#include <cmath>

namespace zef {

Micros Pacer::MachineAt(WallTime wall) const {
  const Micros wallMicros = std::chrono::duration_cast<std::chrono::microseconds>(wall - m_anchorWall).count();
  if (m_rate == 1.0) return m_anchorMachine + wallMicros;
  return m_anchorMachine + std::llround(static_cast<double>(wallMicros) * m_rate);
}

WallTime Pacer::WallAt(Micros m) const {
  if (m_rate == 1.0) return m_anchorWall + std::chrono::microseconds(m - m_anchorMachine);
  return m_anchorWall + std::chrono::microseconds(std::llround(static_cast<double>(m - m_anchorMachine) / m_rate));
}

void Pacer::SetRate(WallTime wall, double rate) {
  // The anchor is taken under the old rate; setting the new rate first would make machine time
  // jump.
  Anchor(wall, MachineAt(wall));
  m_rate = rate;
}

void Pacer::Anchor(WallTime wall, Micros m) {
  m_anchorWall = wall;
  m_anchorMachine = m;
}

void Pacer::Observe(Micros now, WallTime wall) {
  // 30 ms late moves the anchor; 20 ms late leaves it, to be caught up.
  if (wall - WallAt(now) > std::chrono::microseconds(kMaxBehind)) Anchor(wall, now);
}

}  // namespace zef
