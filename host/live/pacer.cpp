#include "host/live/pacer.h"

namespace zef {

Micros Pacer::MachineAt(WallTime wall) const {
  return m_anchorMachine + std::chrono::duration_cast<std::chrono::microseconds>(wall - m_anchorWall).count();
}

WallTime Pacer::WallAt(Micros m) const {
  return m_anchorWall + std::chrono::microseconds(m - m_anchorMachine);
}

void Pacer::Anchor(WallTime wall, Micros m) {
  m_anchorWall = wall;
  m_anchorMachine = m;
}

void Pacer::Observe(Micros now, WallTime wall) {
  if (MachineAt(wall) - now > kMaxBehind) Anchor(wall, now);
}

}  // namespace zef
