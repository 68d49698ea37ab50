// The real program in a real window, under a virtual X server, with real key events from xdotool and
// game controllers of SDL's own making.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "harness.h"
#include "support/read_file.h"
#include "sweep.h"
#include "x_window.h"

namespace zef::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Rgb = std::array<int, 3>;

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kBlue = {0, 0, 170};
constexpr Rgb kRed = {170, 0, 0};

// The default window: a 960 x 720 picture inside a 12-pixel overscan.
constexpr int kWindowWidth = 984, kWindowHeight = 744, kOverscan = 12;

std::string Binary() {
  const char* path = std::getenv("ZEF_BINARY");
  return path != nullptr ? path : "zefpilot";
}

std::string Probe() { return ZEF_WINDOW_PROBE; }

bool Near(const Rgb& a, const Rgb& b, int tolerance = 8) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  }
  return true;
}

// The colour at the middle of text cell (row, column) as the default window shows the text mode.
Rgb CellColour(const Picture& window, int row, int column) {
  const double x = kOverscan + ((column - 1) * 9 + 4.5) * 960.0 / 720.0;
  const double y = kOverscan + ((row - 1) * 16 + 8) * 720.0 / 400.0;
  return window.At(static_cast<int>(x), static_cast<int>(y));
}

// Whether any pixel of the text cells from (row, first) to (row, last) is near `colour`.
bool RowShows(const Picture& window, int row, int first, int last, const Rgb& colour) {
  const int x0 = kOverscan + (first - 1) * 12, x1 = kOverscan + last * 12;
  const int y0 = kOverscan + static_cast<int>((row - 1) * 28.8), y1 = kOverscan + static_cast<int>(row * 28.8);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (Near(window.At(x, y), colour, 24)) return true;
    }
  }
  return false;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_display.ok()) << "could not start Xvfb";
    m_dir = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(m_dir);
  }

  std::vector<std::string> Environment(const std::vector<std::string>& more = {}) const {
    // Each run keeps its recording in the data folder: this test's own.
    std::vector<std::string> env = {"DISPLAY=" + m_display.name(), "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11",
                                    "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=suppressions=" ZEF_LSAN_SUPPRESSIONS};
    env.push_back("XDG_DATA_HOME=" + (m_dir / "data").string());
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }

  std::unique_ptr<Process> Start(const std::vector<std::string>& argv, const std::vector<std::string>& more = {}) {
    auto process = std::make_unique<Process>(argv, Environment(more), m_dir);
    m_window = m_display.WaitForWindow("ZEF Pilot", seconds(15));
    EXPECT_TRUE(m_window.has_value()) << "no window appeared; stderr: " << process->Stderr();
    return process;
  }

  Picture Window() const { return CaptureWindow(m_display.name(), *m_window); }

  // The recordings kept in the data folder.
  std::vector<std::filesystem::path> RecentRuns() const {
    std::vector<std::filesystem::path> runs;
    const std::filesystem::path folder = m_dir / "data" / "zefpilot" / "runs";
    if (!std::filesystem::exists(folder)) return runs;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) runs.push_back(entry.path());
    return runs;
  }

  // The probe, recording to `recording`, with its virtual game controller, which takes its commands
  // from `pad` (pad_commands.h); nothing unless the controller listens and the menu shows.
  std::unique_ptr<Process> StartWithPad(NamedPipe& pad, const std::filesystem::path& recording) {
    auto probe = Start({Probe(), "pad", "--record", recording.string()});
    if (!m_window) return nullptr;
    const bool listening = pad.Open(seconds(10));
    EXPECT_TRUE(listening) << probe->Stderr();
    const bool menu = listening && WaitForPicture(MenuShown);
    EXPECT_TRUE(!listening || menu) << "the menu never showed";
    return menu ? std::move(probe) : nullptr;
  }

  // Waits until the window shows what `shows` looks for.
  bool WaitForPicture(const std::function<bool(const Picture&)>& shows, milliseconds timeout = milliseconds(5000)) {
    return WaitFor([&] { return shows(Window()); }, timeout);
  }

  bool WaitForTitle(const std::string& part, milliseconds timeout = milliseconds(5000)) {
    return WaitFor([&] { return m_display.Title(*m_window).find(part) != std::string::npos; }, timeout);
  }

  static bool MenuShown(const Picture& window) {
    // The panel's blue background beside "0 - Quit Game", black elsewhere.
    return window.width == kWindowWidth && Near(CellColour(window, 12, 52), kBlue) &&
           Near(CellColour(window, 20, 10), kBlack);
  }
  static bool InstructionsShown(const Picture& window) {
    return window.width == kWindowWidth && Near(CellColour(window, 12, 52), kBlack) &&
           RowShows(window, 4, 35, 56, kBlue);
  }

  VirtualDisplay m_display;
  std::filesystem::path m_dir;
  std::optional<unsigned long> m_window;
};

TEST_F(WindowTest, OpensWithTheMenuAndPlaysThroughToTheFarewell) {
  auto zefpilot = Start({Binary()});
  ASSERT_TRUE(m_window);
  EXPECT_EQ(m_display.Title(*m_window), "ZEF Pilot");
  ASSERT_TRUE(WaitForPicture(MenuShown)) << "the menu did not appear";
  const Picture menu = Window();
  EXPECT_EQ(menu.width, kWindowWidth);
  EXPECT_EQ(menu.height, kWindowHeight);

  ASSERT_TRUE(m_display.Type(*m_window, {"2", "Return"}));
  ASSERT_TRUE(WaitForPicture(InstructionsShown)) << "the instructions did not appear";

  // F12: a screenshot at the text mode's own 720 x 400, named on stderr.
  ASSERT_TRUE(m_display.Type(*m_window, {"F12"}));
  std::smatch match;
  std::string err;
  const std::regex named("screenshot (zefpilot-[0-9-]+\\.png)");
  ASSERT_TRUE(WaitFor([&] { return std::regex_search(err = zefpilot->Stderr(), match, named); }, seconds(5))) << err;
  const std::optional<Picture> shot = ReadPng(m_dir / match[1].str());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 720);
  ASSERT_EQ(shot->height, 400);
  // Row 4 (written on row 5, scrolled up by the last line): the top bar of the "Z" of the heading.
  EXPECT_EQ(shot->At(34 * 9 + 2, 3 * 16 + 2), kBlue);
  // Row 5: the rule under it, the "-" bar at its glyph's eighth line.
  EXPECT_EQ(shot->At(33 * 9 + 4, 4 * 16 + 7), kBlue);
  EXPECT_EQ(shot->At(56 * 9 + 4, 4 * 16 + 7), kBlue);
  // Blank cells: black, where the menu's panel was blue.
  EXPECT_EQ(shot->At(51 * 9 + 4, 11 * 16 + 8), kBlack);
  EXPECT_EQ(shot->At(4, 4), kBlack);
  // The host keys reached nothing: still the instructions.
  EXPECT_TRUE(InstructionsShown(Window()));

  // Enter leaves the instructions and is read by the menu as 0: the farewell, which stays.
  ASSERT_TRUE(m_display.Type(*m_window, {"Return"}));
  ASSERT_TRUE(WaitForTitle("ended")) << m_display.Title(*m_window);
  ASSERT_TRUE(WaitForPicture([](const Picture& w) { return RowShows(w, 3, 10, 37, kRed); }));
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_TRUE(zefpilot->Running()) << "the window closed before a key was pressed";
  EXPECT_TRUE(RowShows(Window(), 3, 10, 37, kRed));

  ASSERT_TRUE(m_display.Type(*m_window, {"space"}));
  EXPECT_EQ(zefpilot->Wait(seconds(5)), 0) << zefpilot->Stderr();
}

// The title's logo as the window shows it: the size of its yellow, or nothing when the picture is not
// one of its frames (black but for the logo and its blended edges).
std::optional<std::array<int, 3>> LogoFrame(const Picture& window) {
  int count = 0, left = window.width, right = -1;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const Rgb c = window.At(x, y);
      if (c[0] <= 40) continue;
      if (std::abs(c[0] - c[1]) > 10 || c[2] * 2 > c[0] + 10) return std::nullopt;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  if (count == 0) return std::nullopt;
  return std::array<int, 3>{count, left, right};
}

TEST_F(WindowTest, TheTitlesTwentyLogoFramesEachAppearInOrder) {
  auto zefpilot = Start({Binary()});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForPicture(MenuShown));
  ASSERT_TRUE(m_display.Type(*m_window, {"1", "Return"}));
  // Each frame stands for 193 ms, far longer than a look at the window takes.
  std::vector<std::array<int, 3>> frames;
  WaitFor(
      [&] {
        const std::optional<std::array<int, 3>> frame = LogoFrame(Window());
        if (frame && (frames.empty() || frames.back() != *frame)) frames.push_back(*frame);
        return frames.size() >= 20 && !frame;
      },
      seconds(10));
  ASSERT_EQ(frames.size(), 20U);
  // From the largest to the smallest: the first ones reach past the left edge, the later ones draw in
  // towards the centre.
  for (std::size_t k = 1; k < frames.size(); ++k) {
    EXPECT_LE(frames[k - 1][1], frames[k][1]) << "frame " << k;
  }
  for (std::size_t k = 10; k < frames.size(); ++k) {
    EXPECT_LT(frames[k - 1][1], frames[k][1]) << "frame " << k;
  }
  ASSERT_TRUE(CloseWindow(m_display.name(), *m_window));
  EXPECT_EQ(zefpilot->Wait(seconds(2)), 0);
}

TEST_F(WindowTest, ARecordedSessionReplaysHeadlessToTheSameScreen) {
  const std::string recording = (m_dir / "session.zs").string();
  auto zefpilot = Start({Binary(), "--record", recording});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForPicture(MenuShown));
  // A wrong entry, the instructions, a lone Shift to leave them, then 0: keys at all sorts of moments.
  ASSERT_TRUE(m_display.Type(*m_window, {"7", "Return"}, milliseconds(90)));
  ASSERT_TRUE(m_display.Type(*m_window, {"2", "BackSpace", "2", "Return"}, milliseconds(40)));
  ASSERT_TRUE(WaitForPicture(InstructionsShown));
  ASSERT_TRUE(m_display.Type(*m_window, {"shift"}));
  ASSERT_TRUE(WaitForPicture(MenuShown));
  ASSERT_TRUE(m_display.Type(*m_window, {"0", "Return"}, milliseconds(70)));
  ASSERT_TRUE(WaitForTitle("ended"));
  ASSERT_TRUE(m_display.Type(*m_window, {"Escape"}));
  ASSERT_EQ(zefpilot->Wait(seconds(5)), 0) << zefpilot->Stderr();

  std::ifstream in(recording);
  std::string line, expected;
  std::vector<std::string> lines;
  while (std::getline(in, line)) {
    lines.push_back(line);
    if (line.rfind("# screen ", 0) == 0) expected = line.substr(9);
  }
  ASSERT_GE(lines.size(), 4U);
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("start [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\\.[0-9][0-9]"))) << lines[1];
  EXPECT_EQ(lines[2], "speed 1");
  for (const char* key : {"down 7", "up 7", "down Backspace", "down Shift", "down 0", "down Enter"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), key), lines.end()) << key;
  }
  ASSERT_FALSE(expected.empty()) << "the recording has no final screen";
  // The data folder keeps the same recording.
  const std::vector<std::filesystem::path> kept = RecentRuns();
  ASSERT_EQ(kept.size(), 1U);
  EXPECT_EQ(ReadFile(kept[0]), ReadFile(recording));

  Process replay({Binary(), "--script", recording, "--out", (m_dir / "replay").string()}, {}, m_dir);
  ASSERT_EQ(replay.Wait(seconds(30)), 0) << replay.Stderr();
  std::ifstream json(m_dir / "replay" / "screen.json");
  std::string replayed;
  std::getline(json, replayed);
  EXPECT_EQ(replayed, expected);
  EXPECT_NE(replayed.find("Please play ZEF Pilot again!"), std::string::npos);
}

TEST_F(WindowTest, ARecordedSessionReplaysInTheWindowThroughItsLink) {
  const std::string recording = (m_dir / "session.zs").string();
  auto zefpilot = Start({Binary(), "--record", recording});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForPicture(MenuShown));
  ASSERT_TRUE(m_display.Type(*m_window, {"7", "Return", "0", "Return"}, milliseconds(80)));
  ASSERT_TRUE(WaitForTitle("ended"));
  ASSERT_TRUE(m_display.Type(*m_window, {"Escape"}));
  ASSERT_EQ(zefpilot->Wait(seconds(5)), 0) << zefpilot->Stderr();
  std::filesystem::create_directories(m_dir / "share");
  Process share({Binary(), "--share", recording}, {}, m_dir / "share");
  ASSERT_EQ(share.Wait(seconds(5)), 0) << share.Stderr();
  std::string link = share.Stdout();
  while (!link.empty() && link.back() == '\n') link.pop_back();
  ASSERT_NE(link.find("#r1."), std::string::npos) << link;

  // The recording's keys, at their times, to the same end; the player's key after it closes the window.
  auto replay = Start({Binary(), "--replay", link});
  ASSERT_TRUE(m_window);
  EXPECT_TRUE(WaitForTitle("a replay; Esc leaves it")) << m_display.Title(*m_window);
  ASSERT_TRUE(WaitForTitle("ended", milliseconds(15000))) << m_display.Title(*m_window);
  ASSERT_TRUE(m_display.Type(*m_window, {"space"}));
  EXPECT_EQ(replay->Wait(seconds(5)), 0) << replay->Stderr();
  EXPECT_EQ(replay->Stderr().find("the replay ended"), std::string::npos) << replay->Stderr();
  EXPECT_EQ(RecentRuns().size(), 1U) << "a replay is kept as a recent run";
}

TEST_F(WindowTest, AReplayThatEndsOtherwiseThanRecordedSaysSoWithStatusOne) {
  std::ofstream(m_dir / "farewell.zs")
      << "start 12:00:00.00\nspeed 1\nat 0.500000\ndown 0\nup 0\ndown Enter\nup Enter\n"
         "# the program ended at 0.100000 with status 0\n";
  auto replay = Start({Binary(), "--replay", (m_dir / "farewell.zs").string()});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForTitle("ended")) << m_display.Title(*m_window);
  ASSERT_TRUE(m_display.Type(*m_window, {"space"}));
  EXPECT_EQ(replay->Wait(seconds(5)), 1) << replay->Stderr();
  EXPECT_NE(replay->Stderr().find("the recording at 0.100000 with status 0"), std::string::npos) << replay->Stderr();
}

TEST_F(WindowTest, EscLeavesAReplay) {
  // The instructions, then a key a minute later.
  std::ofstream(m_dir / "slow.zs") << "start 12:00:00.00\nspeed 1\nat 0.500000\ndown 2\nup 2\ndown Enter\nup Enter\n"
                                      "at 60.000000\ndown Enter\nup Enter\n";
  auto replay = Start({Binary(), "--replay", (m_dir / "slow.zs").string()});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForPicture(InstructionsShown)) << "the replay did not show the instructions";
  ASSERT_TRUE(m_display.Type(*m_window, {"Escape"}));
  EXPECT_EQ(replay->Wait(seconds(2)), 0) << replay->Stderr();
}

// A debriefing's message: its head line in blue on the 640 x 480 screen, which the window shows at 1.5
// times, row 5 from column 10.
bool DebriefingShown(const Picture& window) {
  for (int y = kOverscan + 4 * 24; y < kOverscan + 5 * 24; ++y) {
    for (int x = kOverscan + 9 * 12; x < kOverscan + 40 * 12; ++x) {
      if (Near(window.At(x, y), kBlue)) return true;
    }
  }
  return false;
}

// As at the DOS prompt after a program, the window closes at a new press of a key once the program
// has ended: the key held across the end does not close it, nor does a modifier alone.
TEST_F(WindowTest, AKeyHeldAcrossTheEndOfTheCreditsClosesNothingANewPressDoes) {
  auto probe = Start({Probe(), "debriefing"});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForPicture(DebriefingShown)) << "the debriefing did not show";
  const std::string window = std::to_string(*m_window);
  // Each key held as a person holds it.
  const auto hold = [&](
                        const std::string& key, milliseconds held, const std::function<void()>& meanwhile = [] {}) {
    const auto letGo = std::chrono::steady_clock::now() + held;
    ASSERT_TRUE(m_display.Run({"xdotool", "windowfocus", "--sync", window, "keydown", key}));
    meanwhile();
    std::this_thread::sleep_until(letGo);
    ASSERT_TRUE(m_display.Run({"xdotool", "keyup", key}));
  };
  // Esc at the debriefing is the first key the credits find: they end the program at once, while it is
  // still held.
  bool endedWhileHeld = false;
  hold("Escape", milliseconds(140), [&] { endedWhileHeld = WaitForTitle("ended", milliseconds(100)); });
  ASSERT_TRUE(endedWhileHeld) << m_display.Title(*m_window);
  hold("shift", milliseconds(90));
  std::this_thread::sleep_for(milliseconds(300));
  ASSERT_TRUE(probe->Running()) << "a key held across the end, or Shift alone, closed the window";
  hold("space", milliseconds(110));
  EXPECT_EQ(probe->Wait(seconds(5)), 0) << probe->Stderr();
}

TEST_F(WindowTest, ClosingTheWindowAtTheMenuEndsAtOnceWithStatusZero) {
  auto zefpilot = Start({Binary()});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForPicture(MenuShown));
  const auto closed = std::chrono::steady_clock::now();
  ASSERT_TRUE(CloseWindow(m_display.name(), *m_window));
  EXPECT_EQ(zefpilot->Wait(seconds(1)), 0) << zefpilot->Stderr();
  EXPECT_LT(std::chrono::steady_clock::now() - closed, seconds(1));
}

TEST_F(WindowTest, ClosingTheWindowWhileTheProgramDrawsEndsAtOnceWithStatusZero) {
  auto probe = Start({Probe(), "draw"});
  ASSERT_TRUE(m_window);
  // Something drawn: the probe's lines are never black.
  ASSERT_TRUE(WaitForPicture([](const Picture& w) { return !Near(w.At(kWindowWidth / 2, 200), kBlack); }));
  const auto closed = std::chrono::steady_clock::now();
  ASSERT_TRUE(CloseWindow(m_display.name(), *m_window));
  EXPECT_EQ(probe->Wait(seconds(1)), 0) << probe->Stderr();
  EXPECT_LT(std::chrono::steady_clock::now() - closed, seconds(1));
}

TEST_F(WindowTest, AProgramThatDoesNotStopWhenTheWindowClosesEndsWithStatusOne) {
  auto probe = Start({Probe(), "hang"});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(CloseWindow(m_display.name(), *m_window));
  EXPECT_EQ(probe->Wait(seconds(2)), 1) << probe->Stderr();
  EXPECT_NE(probe->Stderr().find("the program did not stop"), std::string::npos) << probe->Stderr();
}

TEST_F(WindowTest, SigtermEndsTheProgramCleanly) {
  auto zefpilot = Start({Binary()});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForPicture(MenuShown));
  zefpilot->Signal(SIGTERM);
  EXPECT_EQ(zefpilot->Wait(seconds(1)), 0) << zefpilot->Stderr();
}

TEST_F(WindowTest, PauseHoldsTheProgramUntilTheNextKey) {
  auto probe = Start({Probe(), "draw"});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForPicture([](const Picture& w) { return !Near(w.At(kWindowWidth / 2, 200), kBlack); }));
  ASSERT_TRUE(m_display.Type(*m_window, {"Pause"}));
  ASSERT_TRUE(WaitForTitle("paused")) << m_display.Title(*m_window);
  // The last picture drawn before the pause may still be on its way to the window; then nothing moves
  // for as long as it stays paused.
  Picture paused = Window();
  int still = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        std::this_thread::sleep_for(milliseconds(50));
        Picture now = Window();
        still = now.rgb == paused.rgb ? still + 1 : 0;
        paused = std::move(now);
        return still >= 3;
      },
      seconds(5)))
      << "the picture kept moving after the pause";
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_TRUE(Window().rgb == paused.rgb) << "the picture moved while paused";
  ASSERT_TRUE(m_display.Type(*m_window, {"space"}));
  EXPECT_TRUE(WaitForTitle("ZEF Pilot"));
  EXPECT_TRUE(WaitForPicture([&](const Picture& w) { return w.rgb != paused.rgb; }));
  EXPECT_EQ(m_display.Title(*m_window), "ZEF Pilot");
  ASSERT_TRUE(CloseWindow(m_display.name(), *m_window));
  EXPECT_EQ(probe->Wait(seconds(2)), 0);
}

TEST_F(WindowTest, CtrlF11AndCtrlF12SetThePcsSpeedInSteps) {
  auto zefpilot = Start({Binary()});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForPicture(MenuShown));
  ASSERT_TRUE(m_display.Type(*m_window, {"ctrl+F12"}));
  EXPECT_TRUE(WaitForTitle("PC speed 125%")) << m_display.Title(*m_window);
  ASSERT_TRUE(m_display.Type(*m_window, {"ctrl+F11", "ctrl+F11"}));
  EXPECT_TRUE(WaitForTitle("PC speed 75%")) << m_display.Title(*m_window);
  ASSERT_TRUE(CloseWindow(m_display.name(), *m_window));
  EXPECT_EQ(zefpilot->Wait(seconds(2)), 0);
}

TEST_F(WindowTest, AResizedWindowKeepsThePicture4By3BetweenBlackBars) {
  auto probe = Start({Probe(), "draw"});
  ASSERT_TRUE(m_window);
  // All of it on the 1280 x 1024 screen, where the server can read it back.
  ASSERT_TRUE(m_display.Run({"xdotool", "windowmove", "--sync", std::to_string(*m_window), "0", "0"}));
  ASSERT_TRUE(m_display.Run({"xdotool", "windowsize", std::to_string(*m_window), "1260", "744"}));
  // 984 x 744 of picture and overscan in the middle of 1260: bars of 138 at each side.
  ASSERT_TRUE(WaitForPicture([](const Picture& w) {
    return w.width == 1260 && !Near(w.At(138 + 12 + 480, 372), kBlack) && !Near(w.At(138 + 12 + 2, 372), kBlack);
  })) << "the picture did not fill its place";
  const Picture window = Window();
  for (int x : {0, 100, 137, 1122, 1200, 1259}) EXPECT_EQ(window.At(x, 372), kBlack) << x;
  ASSERT_TRUE(CloseWindow(m_display.name(), *m_window));
  EXPECT_EQ(probe->Wait(seconds(2)), 0);
}

TEST_F(WindowTest, SdlsRenderersShowTheMenuAsTheCpuDoes) {
  // OpenGL on Mesa's rasteriser, and SDL's own: the GPU's way, as far as a virtual display has one.
  for (const char* driver : {"opengl", "software"}) {
    std::vector<std::string> more = {std::string("SDL_RENDER_DRIVER=") + driver};
    // Mesa's OpenGL driver leaves an allocation behind in a module it unloads, which no suppression can
    // name: the sanitizer build looks for leaks only with SDL's own renderer.
    if (std::string(driver) == "opengl") more.push_back("LSAN_OPTIONS=detect_leaks=0");
    auto zefpilot = Start({Binary()}, more);
    ASSERT_TRUE(m_window);
    EXPECT_TRUE(WaitForPicture(MenuShown)) << driver;
    // A new screen over the old one: only what changed goes up to the texture.
    ASSERT_TRUE(m_display.Type(*m_window, {"2", "Return"}));
    EXPECT_TRUE(WaitForPicture(InstructionsShown)) << driver;
    ASSERT_TRUE(m_display.Type(*m_window, {"Return"}));
    EXPECT_TRUE(WaitForPicture([](const Picture& w) { return RowShows(w, 3, 10, 37, kRed); })) << driver;
    ASSERT_TRUE(CloseWindow(m_display.name(), *m_window));
    EXPECT_EQ(zefpilot->Wait(seconds(2)), 0) << driver;
  }
}

std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits for a line of the recording that starts with `start`.
bool WaitForLine(const std::filesystem::path& recording, const std::string& start) {
  return WaitFor(
      [&] {
        for (const std::string& line : Lines(recording)) {
          if (line.rfind(start, 0) == 0) return true;
        }
        return false;
      },
      seconds(5));
}

// Whether the pad's on-screen keyboard shows over the lower part of the picture with the key in the top
// row's `column` (from 0) highlighted in light blue: the keys 72 pixels wide, 3 apart, from (118, 576).
bool PadKeyHighlighted(const Picture& window, int column) {
  constexpr Rgb kLightBlue = {85, 85, 255};
  const int x = 118 + column * 75 + 4, y = 576 + 2;
  const int other = column == 0 ? 1 : 0;
  return window.width == kWindowWidth && Near(window.At(x, y), kLightBlue) &&
         !Near(window.At(118 + other * 75 + 4, y), kLightBlue);
}

// The recording's presses and releases.
std::vector<std::string> Keys(const std::filesystem::path& recording) {
  std::vector<std::string> keys;
  for (const std::string& line : Lines(recording)) {
    if (line.rfind("down ", 0) == 0 || line.rfind("up ", 0) == 0) keys.push_back(line);
  }
  return keys;
}

TEST_F(WindowTest, AGameControllerPlaysAsTheKeysItStandsForAndTypesAtTheMenu) {
  const std::filesystem::path recording = m_dir / "session.zs";
  NamedPipe pad(m_dir / "pad-commands");
  auto probe = StartWithPad(pad, recording);
  ASSERT_TRUE(probe);
  // The keys give the window the keyboard focus, without which SDL passes on no controller's press.
  ASSERT_TRUE(m_display.Type(*m_window, {"2", "Return"}));
  ASSERT_TRUE(WaitForPicture(InstructionsShown));

  // A is Space, a key, which leaves the instructions. The window reads the controller once a refresh:
  // each change waits for the program to have it. At the menu the pad's keyboard comes up for the pad
  // player, and the A held is let go.
  ASSERT_TRUE(pad.Send("plug") && pad.Send("press a"));
  ASSERT_TRUE(WaitForLine(recording, "down Space")) << probe->Stderr();
  ASSERT_TRUE(WaitForPicture([](const Picture& w) { return PadKeyHighlighted(w, 0); }));
  ASSERT_TRUE(WaitForLine(recording, "up Space"));
  // Left from the 1 wraps to the 0, A types it, Start ends the line: the farewell. (A button pressed and
  // let go before the window reads the controller would be neither; the next change is another's.)
  ASSERT_TRUE(pad.Send("release a") && pad.Send("press dpleft"));
  ASSERT_TRUE(WaitForPicture([](const Picture& w) { return PadKeyHighlighted(w, 9); }));
  ASSERT_TRUE(pad.Send("release dpleft") && pad.Send("press a"));
  ASSERT_TRUE(WaitForLine(recording, "down 0"));
  ASSERT_TRUE(pad.Send("release a") && pad.Send("press start"));
  ASSERT_TRUE(WaitForTitle("ended")) << m_display.Title(*m_window);
  ASSERT_TRUE(WaitForPicture([](const Picture& w) { return RowShows(w, 3, 10, 37, kRed); }));
  // And B, a key after the end, closes the window.
  ASSERT_TRUE(pad.Send("release start") && pad.Send("press b"));
  ASSERT_EQ(probe->Wait(seconds(5)), 0) << probe->Stderr();

  std::string expected;
  for (const std::string& line : Lines(recording)) {
    if (line.rfind("# screen ", 0) == 0) expected = line.substr(9);
  }
  std::vector<std::string> keys = Keys(recording);
  // The Enter typed is let go at once, which the program may or may not have taken before its end.
  if (!keys.empty() && keys.back() == "up Enter") keys.pop_back();
  const std::vector<std::string> pressed = {"down 2",
                                            "up 2",
                                            "down Enter",
                                            "up Enter",
                                            "down Space  # game controller",
                                            "up Space",
                                            "down 0  # game controller",
                                            "up 0",
                                            "down Enter  # game controller"};
  EXPECT_EQ(keys, pressed);
  // Replayed as a script, the controller's keys are keys like any other.
  Process replay({Binary(), "--script", recording.string(), "--out", (m_dir / "replay").string()}, {}, m_dir);
  ASSERT_EQ(replay.Wait(seconds(30)), 0) << replay.Stderr();
  std::ifstream json(m_dir / "replay" / "screen.json");
  std::string replayed;
  std::getline(json, replayed);
  EXPECT_EQ(replayed, expected);
}

TEST_F(WindowTest, APadPlayerTypesTheMenusChoiceOnThePadsKeyboardAndFliesOff) {
  const std::filesystem::path recording = m_dir / "session.zs";
  NamedPipe pad(m_dir / "pad-commands");
  auto probe = StartWithPad(pad, recording);
  ASSERT_TRUE(probe);
  ASSERT_TRUE(m_display.Type(*m_window, {"shift"}));  // the focus
  // The first press at the menu brings the pad's keyboard up, the 1 highlighted, and types nothing (B
  // would erase). Then A types the 1 and Start ends the line.
  ASSERT_TRUE(pad.Send("plug") && pad.Send("press b"));
  ASSERT_TRUE(WaitForPicture([](const Picture& w) { return PadKeyHighlighted(w, 0); })) << probe->Stderr();
  ASSERT_TRUE(pad.Send("release b") && pad.Send("press a"));
  ASSERT_TRUE(WaitForLine(recording, "down 1"));
  ASSERT_TRUE(pad.Send("release a") && pad.Send("press start"));
  ASSERT_TRUE(WaitForPicture([](const Picture& w) { return LogoFrame(w).has_value(); })) << "no title";
  // The title reads no line: the stick holds an arrow again, and the controller unplugged lets go of it.
  ASSERT_TRUE(pad.Send("release start") && pad.Send("axis lefty -30000"));
  ASSERT_TRUE(WaitForLine(recording, "down Up"));
  ASSERT_TRUE(pad.Send("unplug"));
  ASSERT_TRUE(WaitForLine(recording, "up Up"));
  ASSERT_TRUE(CloseWindow(m_display.name(), *m_window));
  ASSERT_EQ(probe->Wait(seconds(5)), 0) << probe->Stderr();
  const std::vector<std::string> pressed = {"down Shift",
                                            "up Shift",
                                            "down 1  # game controller",
                                            "up 1",
                                            "down Enter  # game controller",
                                            "up Enter",
                                            "down Up  # game controller",
                                            "up Up"};
  EXPECT_EQ(Keys(recording), pressed);
}

// Soon after the start, and after a silence long enough for the sound device to be closed.
class LaserTonesTest : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LaserTonesTest, SoundAsSixEqualStepsWithNoGap) {
  const std::string audio = (m_dir / "speaker.raw").string();
  auto probe = Start({Probe(), GetParam()}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForTitle("ended", seconds(10)));
  ASSERT_TRUE(m_display.Type(*m_window, {"space"}));
  ASSERT_EQ(probe->Wait(seconds(5)), 0) << probe->Stderr();

  std::ifstream in(audio, std::ios::binary);
  std::vector<float> samples;
  for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  ASSERT_GT(samples.size(), 48000U) << "less than a second of sound was captured";
  const std::vector<double> frequencies = {800, 780, 760, 740, 720, 700};
  const Sweep sweep = FindSweep(samples, 48000, frequencies);
  ASSERT_TRUE(sweep.problem.empty()) << sweep.problem;
  ASSERT_EQ(sweep.tones.size(), 6U);
  // 16 steps of 1/32 tick: 16 x 65536 / (32 x 1193182) s.
  const double expected = 16.0 * 65536.0 / (32.0 * 1193182.0) * 1000.0;
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(sweep.tones[k].frequency, frequencies[k], frequencies[k] * 0.005) << "tone " << k;
    EXPECT_NEAR(sweep.tones[k].lengthMillis, expected, 1.0) << "tone " << k;
  }
  EXPECT_LT(sweep.longestQuietMillis, 0.2) << "a gap inside the sweep";
}

INSTANTIATE_TEST_SUITE_P(WindowTest, LaserTonesTest, ::testing::Values("tones", "quiet-tones"),
                         [](const auto& info) { return std::string(info.param) == "tones" ? "AtOnce" : "AfterASilence"; });

// The processor a waiting window uses is a figure of the program as it ships: the sanitizer build,
// whose waiting the other window tests already check, does not measure it again.
#if !defined(__SANITIZE_ADDRESS__)
// What `process` uses in 5 s of waiting, once start-up is over: once it has gone a few tenths of a
// second without a tick of processor.
struct Waiting {
  double processorSeconds = 0;
  double wakeUpsPerSecond = 0;  // of the window's thread
};
std::optional<Waiting> WhileWaiting(Process& process) {
  double last = process.CpuSeconds();
  int quiet = 0;
  const bool settled = WaitFor(
      [&] {
        std::this_thread::sleep_for(milliseconds(100));
        const double now = process.CpuSeconds();
        quiet = now == last ? quiet + 1 : 0;
        last = now;
        return quiet >= 3;
      },
      seconds(10));
  if (!settled) return std::nullopt;
  const double before = process.CpuSeconds();
  const long sleeps = process.MainThreadSleeps();
  std::this_thread::sleep_for(seconds(5));
  return Waiting{process.CpuSeconds() - before, static_cast<double>(process.MainThreadSleeps() - sleeps) / 5};
}

// The window's thread wakes for the cursor's blinks (twice each, 8.75 a second) and a game controller's
// reads; SDL polling for events would wake it a thousand times a second.
constexpr double kMostWakeUpsWaiting = 100;

TEST_F(WindowTest, WaitingAtTheMenuUsesAlmostNoProcessor) {
  auto zefpilot = Start({Binary()});
  ASSERT_TRUE(m_window);
  ASSERT_TRUE(WaitForPicture(MenuShown));
  const std::optional<Waiting> waiting = WhileWaiting(*zefpilot);
  ASSERT_TRUE(waiting) << "start-up never settled";
  EXPECT_LT(waiting->processorSeconds, 0.02 * 5) << waiting->processorSeconds << " s of processor time in 5 s";
  EXPECT_LT(waiting->wakeUpsPerSecond, kMostWakeUpsWaiting);
  EXPECT_TRUE(zefpilot->Running());
}

TEST_F(WindowTest, WaitingAtTheMenuWithAGameControllerUsesAlmostNoProcessor) {
  const std::filesystem::path recording = m_dir / "session.zs";
  NamedPipe pad(m_dir / "pad-commands");
  auto probe = StartWithPad(pad, recording);
  ASSERT_TRUE(probe);
  // A press and release of A once the controller is read: the pad's keyboard comes up and stays.
  ASSERT_TRUE(m_display.Type(*m_window, {"shift"}));
  ASSERT_TRUE(pad.Send("plug") && pad.Send("press a"));
  ASSERT_TRUE(WaitForPicture([](const Picture& w) { return PadKeyHighlighted(w, 0); })) << probe->Stderr();
  ASSERT_TRUE(pad.Send("release a"));
  const std::optional<Waiting> waiting = WhileWaiting(*probe);
  ASSERT_TRUE(waiting) << "start-up never settled";
  EXPECT_LT(waiting->processorSeconds, 0.02 * 5) << waiting->processorSeconds << " s of processor time in 5 s";
  EXPECT_LT(waiting->wakeUpsPerSecond, kMostWakeUpsWaiting);
  EXPECT_TRUE(probe->Running());
}
#endif

TEST_F(WindowTest, WithNoDisplayItSaysSoAndEndsWithStatusOne) {
  Process zefpilot({Binary()}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, m_dir);
  EXPECT_EQ(zefpilot.Wait(seconds(10)), 1);
  const std::string err = zefpilot.Stderr();
  EXPECT_NE(err.find("cannot open a window"), std::string::npos) << err;
  EXPECT_NE(err.find("--script"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
}  // namespace zef::testing
