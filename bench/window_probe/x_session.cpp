/*
 * Runs a program on a private X server, sends it keys through XTest and reads its pixels through
 * shared memory. Start forks the program, polls the window tree until its window is visible, gives
 * it the focus and takes a first full capture. That capture sets the window size on which later
 * band captures depend. At then reads from whichever image was captured last, so a capture has to
 * come first.
 */
#include "x_session.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zef::probe {

namespace {

// Xlib's default handler ends the process on a protocol error. A window can vanish between being
// listed and being queried, so errors are dropped here and the callers go by the return values
// instead.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XSession::XSession() {
  if (m_server.Name().empty()) return;
  XSetErrorHandler(IgnoreError);
  m_display = XOpenDisplay(m_server.Name().c_str());
}

// The program is stopped first, and the images are freed while the connection is still open,
// because detaching them from the server needs it.
XSession::~XSession() {
  Stop();
  Free(m_whole);
  Free(m_band);
  if (m_display != nullptr) XCloseDisplay(m_display);
}

bool XSession::Start(const std::vector<std::string>& argv) {
  m_program = fork();
  if (m_program == 0) {
    // The kernel sends the program SIGTERM when the thread that forked it ends, so it does not
    // outlive a probe that dies without calling Stop. The setting survives the execv below.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    setenv("DISPLAY", m_server.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("WAYLAND_DISPLAY");
    // The probe's games are kept among recent runs of their own, not the player's.
    setenv("XDG_DATA_HOME", (std::filesystem::temp_directory_path() / "zef-window-probe-data").c_str(), 1);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached just when execv fails. _exit leaves out the exit handlers and stream buffers copied
    // from the parent, which would otherwise run or be written twice.
    _exit(127);
  }
  const auto end = Clock::now() + std::chrono::seconds(15);
  while (Clock::now() < end) {
    if (const std::optional<Window> found = FindWindow(DefaultRootWindow(m_display))) {
      m_window = *found;
      XMapRaised(m_display, m_window);
      XMoveWindow(m_display, m_window, 0, 0);
      XSync(m_display, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      // XTest keys go to the window that has the focus, so it is set explicitly here. The pause
      // before it gives the program time to deal with being mapped and moved.
      XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
      XSync(m_display, False);
      return Capture();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void XSession::Stop() {
  // The guard matters because kill treats 0 and -1 as whole groups of processes. Setting m_program
  // to -1 below makes a second Stop, such as the destructor's, do nothing.
  if (m_program <= 0) return;
  kill(m_program, SIGTERM);
  waitpid(m_program, nullptr, 0);
  m_program = -1;
}

namespace {

double StatSeconds(const std::string& path) {
  std::ifstream stat(path);
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command's name, which ends with the last ')'.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long long ticks = 0;
  // The text now starts at field 3. Fields 14 and 15 are the user and kernel time in clock ticks:
  // 150 and 100 at 100 ticks a second give 2.5 s.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stoll(field);
  }
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

double XSession::CpuSeconds() const { return StatSeconds("/proc/" + std::to_string(m_program) + "/stat"); }

std::map<std::string, double> XSession::ThreadCpuSeconds() const {
  std::map<std::string, double> threads;
  const std::filesystem::path tasks = "/proc/" + std::to_string(m_program) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    // Threads that share a name are added together.
    threads[name] += StatSeconds((task.path() / "stat").string());
  }
  return threads;
}

// Searches depth first from `from` and returns the first viewable window whose title begins with
// the nine characters compared. A window that can no longer be queried counts as having no match.
std::optional<Window> XSession::FindWindow(Window from) const {
  char* name = nullptr;
  if (XFetchName(m_display, from, &name) != 0 && name != nullptr) {
    const bool ours = std::strncmp(name, "ZEF Pilot", 9) == 0;
    XFree(name);
    XWindowAttributes attributes{};
    if (ours && XGetWindowAttributes(m_display, from, &attributes) != 0 && attributes.map_state == IsViewable) return from;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(m_display, from, &root, &parent, &children, &count) == 0) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) found = FindWindow(children[i]);
  if (children != nullptr) XFree(children);
  return found;
}

Clock::time_point XSession::Press(unsigned long keysym) {
  XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, keysym), True, CurrentTime);
  XFlush(m_display);
  // Taken after the flush, so the moment returned is when the request was handed to the server,
  // not when it was put in Xlib's buffer.
  return Clock::now();
}

void XSession::Release(unsigned long keysym) {
  XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, keysym), False, CurrentTime);
  XFlush(m_display);
}

// Returns the time of the press, before the 20 ms hold, so a delay measured from it includes the
// hold.
Clock::time_point XSession::Tap(unsigned long keysym) {
  const Clock::time_point pressed = Press(keysym);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Release(keysym);
  return pressed;
}

void XSession::Free(Shared& shared) {
  if (shared.image == nullptr) return;
  // The server lets go of the segment first, then the image header is destroyed, then this process
  // unmaps the memory and removes the segment. The address is taken from `shm`, as the image is
  // gone by then.
  XShmDetach(m_display, &shared.shm);
  XDestroyImage(shared.image);
  shmdt(shared.shm.shmaddr);
  shmctl(shared.shm.shmid, IPC_RMID, nullptr);
  shared.image = nullptr;
}

bool XSession::Prepare(Shared& shared, int width, int rows) {
  if (shared.image != nullptr && shared.image->width == width && shared.image->height == rows) return true;
  Free(shared);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(m_display, m_window, &attributes) == 0) return false;
  // Created without data so that Xlib works out bytes_per_line, from which the size of the segment
  // is then computed.
  shared.image = XShmCreateImage(m_display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr,
                                 &shared.shm, static_cast<unsigned>(width), static_cast<unsigned>(rows));
  if (shared.image == nullptr) return false;
  shared.shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(shared.image->bytes_per_line) * static_cast<std::size_t>(rows),
                            IPC_CREAT | 0600);
  shared.shm.shmaddr = shared.image->data = static_cast<char*>(shmat(shared.shm.shmid, nullptr, 0));
  shared.shm.readOnly = False;
  XShmAttach(m_display, &shared.shm);
  return true;
}

bool XSession::Capture() {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(m_display, m_window, &attributes) == 0) return false;
  m_width = attributes.width;
  m_height = attributes.height;
  return Capture(0, m_height);
}

bool XSession::Capture(int top, int rows) {
  // Full and band captures keep separate images, so alternating between them does not allocate a
  // new segment each time. A band of another height does.
  Shared& shared = rows == m_height ? m_whole : m_band;
  if (m_width == 0 || !Prepare(shared, m_width, rows)) return false;
  m_last = &shared;
  m_top = top;
  return XShmGetImage(m_display, m_window, shared.image, 0, top, AllPlanes) != 0;
}

std::array<int, 3> XSession::At(int x, int y) const {
  const XImage* image = m_last->image;
  std::uint32_t pixel = 0;
  // Rows count from the top of the capture: with m_top at 100, window row 103 is row 3 of the
  // image. Each pixel is taken as four bytes, with red in bits 16 to 23, green in 8 to 15 and blue
  // in 0 to 7.
  std::memcpy(&pixel, image->data + static_cast<std::ptrdiff_t>(y - m_top) * image->bytes_per_line + x * 4, 4);
  return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
}

}  // namespace zef::probe
