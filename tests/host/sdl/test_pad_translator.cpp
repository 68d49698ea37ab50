// Game controllers in the window: the pad table's keys, pressed and released as the buttons and the
// stick move, one key for the d-pad and the stick together.
#include <gtest/gtest.h>

#include "console/pc_keys.h"
#include "host/sdl/pad_translator.h"

namespace zef {
namespace {

TEST(PadTranslator, AIsSpaceStartIsEnterBIsEsc) {
  struct Case {
    SDL_GameControllerButton button;
    const char* name;
  };
  for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_A, "Space"}, Case{SDL_CONTROLLER_BUTTON_START, "Enter"},
                        Case{SDL_CONTROLLER_BUTTON_B, "Esc"}, Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"}}) {
    // A new translator for each button, so nothing held in one case can hide a press in the next.
    PadTranslator pads;
    std::vector<KeyAction> out;
    pads.Button(static_cast<std::uint8_t>(c.button), true, out);
    ASSERT_EQ(out.size(), 1U) << c.name;
    EXPECT_EQ(out[0].kind, KeyAction::Kind::Press);
    EXPECT_EQ(out[0].name, c.name);
    EXPECT_EQ(out[0].bytes, KeyStrokeByName(c.name)->bytes);
    out.clear();
    pads.Button(static_cast<std::uint8_t>(c.button), false, out);
    ASSERT_EQ(out.size(), 1U) << c.name;
    EXPECT_EQ(out[0].kind, KeyAction::Kind::Release);
    // The release is matched by key number, the same one the table gives for the press.
    EXPECT_EQ(out[0].key, KeyStrokeByName(c.name)->key);
  }
}

TEST(PadTranslator, TheStickPastHalfWayHoldsAnArrowWithTheDpad) {
  PadTranslator pads;
  std::vector<KeyAction> out;
  // SDL's vertical axis is negative upwards. Of a range down to -32768, -30000 is past half way
  // and presses Up.
  pads.Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000, out);
  ASSERT_EQ(out.size(), 1U);
  EXPECT_EQ(out[0].name, "Up");
  out.clear();
  pads.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true, out);
  // At -8000 the stick is back inside half way and lets go. Neither call adds an action: the
  // d-pad's press finds Up down already, and the stick's return leaves it held by the d-pad. Only
  // the last holder's release counts.
  pads.Axis(SDL_CONTROLLER_AXIS_LEFTY, -8000, out);
  EXPECT_TRUE(out.empty()) << "the d-pad still holds Up";
  pads.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false, out);
  ASSERT_EQ(out.size(), 1U);
  EXPECT_EQ(out[0].kind, KeyAction::Kind::Release);
}

}  // namespace
}  // namespace zef
