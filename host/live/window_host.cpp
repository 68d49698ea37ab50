#include "host/live/window_host.h"

namespace zef {

void WindowHost::ShowScreen(const Screen& screen, Micros time) {
  m_staged = screen;  // reuses the spare's storage
  // Due when the wall clock reaches the machine's moment of the change, as a monitor would show it: a
  // machine that has run ahead is seen on time, not early.
  m_exchange.PublishScreen(m_staged, WallAt(time));
}

}  // namespace zef
