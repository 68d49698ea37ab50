// What the player's keys do around a program, in the window and in the page alike: a key held across
// the program's end does nothing, its repeats with it, and only a new press goes on (but for a modifier
// alone); Esc leaves a replay, whose other keys do nothing; Alt+Enter toggles fullscreen wherever it is
// pressed; the pause and the speed are the running program's.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "console/pc_keys.h"
#include "host/live/keyboard_core.h"

namespace zef {
namespace {

int Place(const char* name) { return FindNamedKey(name)->usage; }
const int kEnter = Place("Enter"), kEsc = Place("Esc"), kSpace = Place("Space"), kShift = Place("Shift"),
          kF11 = Place("F11"), kF12 = Place("F12");
constexpr int kRightCtrl = 0xE4, kCapsLock = 0x39, kA = 0x04, kPause = 0x48;
constexpr std::uint32_t kPadA = 1U << 0, kPadB = 1U << 1;

// A step of the world: a key by its place going down, repeating (the platform's own repeat) or up, the
// game pads as they now are, or the program beginning (the player's, or a replay) or ending.
struct Step {
  enum class What { Down, Repeat, Up, Pads, Begin, BeginReplay, End } what;
  int place = 0;
  const char* text = "";
  bool shift = false, ctrl = false, alt = false;
  std::uint32_t buttons = 0;
};
Step Down(int place, const char* text = "") { return {Step::What::Down, place, text}; }
Step Repeat(int place) { return {Step::What::Repeat, place}; }
Step Up(int place) { return {Step::What::Up, place}; }
Step With(Step step, bool shift, bool ctrl, bool alt) {
  step.shift = shift;
  step.ctrl = ctrl;
  step.alt = alt;
  return step;
}
Step Pads(std::uint32_t buttons) { return {.what = Step::What::Pads, .buttons = buttons}; }
const Step kBegin{Step::What::Begin}, kBeginReplay{Step::What::BeginReplay}, kEnd{Step::What::End};

enum class Hosts { Both, Window, Page };

struct Case {
  const char* what;
  Hosts hosts;
  std::vector<Step> steps;  // from a program of the player's that runs
  std::vector<std::string> actions;
};

// An action as the cases write it: the host's by its name, a PC key's as "down NAME" or "up NAME".
std::string Written(const KeyAction& action) {
  using Kind = KeyAction::Kind;
  switch (action.kind) {
    case Kind::Key: {
      std::string name = "key " + std::to_string(action.event.key);
      for (const NamedKey& key : NamedKeys()) {
        if (key.code == action.event.key) name = key.name;
      }
      return (action.event.kind == InputEvent::Kind::KeyPress ? "down " : "up ") + name;
    }
    case Kind::ToggleFullscreen: return "ToggleFullscreen";
    case Kind::Screenshot: return "Screenshot";
    case Kind::Slower: return "Slower";
    case Kind::Faster: return "Faster";
    case Kind::Pause: return "Pause";
    case Kind::Resume: return "Resume";
    case Kind::LeaveReplay: return "LeaveReplay";
    case Kind::GoOn: return "GoOn";
  }
  return "?";
}

std::vector<std::string> Play(const Case& c, bool inBrowser) {
  KeyboardCore keys({.inBrowser = inBrowser});
  keys.ProgramBegan(false);
  std::vector<KeyAction> out;
  for (const Step& step : c.steps) {
    const KeyEvent key{.down = step.what != Step::What::Up,
                       .repeat = step.what == Step::What::Repeat,
                       .place = step.place,
                       .text = step.text,
                       .shift = step.shift,
                       .ctrl = step.ctrl,
                       .alt = step.alt};
    switch (step.what) {
      case Step::What::Down:
      case Step::What::Repeat:
      case Step::What::Up: keys.Take(key, out); break;
      case Step::What::Pads: keys.TakePads({step.buttons, 0.0, 0.0}, out); break;
      case Step::What::Begin: keys.ProgramBegan(false); break;
      case Step::What::BeginReplay: keys.ProgramBegan(true); break;
      case Step::What::End: keys.ProgramEnded(); break;
    }
  }
  std::vector<std::string> written;
  for (const KeyAction& action : out) written.push_back(Written(action));
  return written;
}

const Case kCases[] = {
    {"a key held across the end does nothing, its repeats with it, and a new press goes on",
     Hosts::Both,
     {Down(kEnter), Repeat(kEnter), kEnd, Repeat(kEnter), Repeat(kEnter), Repeat(kEnter), Up(kEnter), Down(kEnter)},
     {"down Enter", "GoOn"}},
    {"a new press after the end goes on once, its repeats and release nothing",
     Hosts::Both,
     {kEnd, Down(kSpace, " "), Repeat(kSpace), Up(kSpace), Down(kSpace, " ")},
     {"GoOn", "GoOn"}},
    {"a modifier or a lock key alone does not go on; a key with Shift does",
     Hosts::Both,
     {kEnd, With(Down(kShift), true, false, false), Up(kShift), With(Down(kRightCtrl), false, true, false),
      Up(kRightCtrl), Down(kCapsLock), With(Down(kA, "A"), true, false, false)},
     {"GoOn"}},
    {"a pad's button held across the end does nothing, and a new one goes on",
     Hosts::Both,
     {Pads(kPadA), kEnd, Pads(kPadA), Pads(0), Pads(kPadB)},
     {"down Space", "GoOn"}},
    {"the key that went on is none of the next program's",
     Hosts::Both,
     {kEnd, Down(kEnter), kBegin, Repeat(kEnter), Up(kEnter), Down(kSpace, " ")},
     {"GoOn", "down Space"}},
    {"in a replay Esc leaves it, the pad's B too, and other keys do nothing",
     Hosts::Both,
     {kBeginReplay, Down(kA, "a"), Up(kA), Down(kSpace, " "), Up(kSpace), Down(kEsc), Up(kEsc), Pads(kPadB)},
     {"LeaveReplay", "LeaveReplay"}},
    {"Alt+Enter toggles fullscreen in a program, in a replay and after the end, and goes on nowhere",
     Hosts::Both,
     {With(Down(kEnter), false, false, true), Up(kEnter), kBeginReplay, With(Down(kEnter), false, false, true),
      Up(kEnter), kEnd, With(Down(kEnter), false, false, true), Up(kEnter)},
     {"ToggleFullscreen", "ToggleFullscreen", "ToggleFullscreen"}},
    {"after the end the pause and the speed keys do nothing, a screenshot is still taken",
     Hosts::Window,
     {kEnd, Down(kPause), Up(kPause), With(Down(kF12), false, true, false), Up(kF12), Down(kF12), Up(kF12),
      Down(kSpace, " ")},
     {"Screenshot", "GoOn"}},
    {"a replay pauses, and the key that ends the pause leaves nothing, but it has no speed keys",
     Hosts::Window,
     {kBeginReplay, Down(kPause), Up(kPause), Down(kEsc), Up(kEsc), With(Down(kF11), false, true, false)},
     {"Pause", "Resume"}},
    {"the browser keeps F11 and F12, and the page has no Pause, which go on neither",
     Hosts::Page,
     {Down(kF11), Up(kF11), Down(kF12), Up(kF12), Down(kPause), Up(kPause), kEnd, Down(kF11), Down(kPause), Down(kEsc)},
     {"GoOn"}},
};

class ProgramKeys : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramKeys, DoWhatTheCaseSays) {
  const Case& c = GetParam();
  for (const bool inBrowser : {false, true}) {
    if (c.hosts == (inBrowser ? Hosts::Window : Hosts::Page)) continue;
    EXPECT_EQ(Play(c, inBrowser), c.actions) << (inBrowser ? "in the page: " : "in the window: ") << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramKeys, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace
}  // namespace zef
