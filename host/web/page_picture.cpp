#include "host/web/page_picture.h"

#include <emscripten.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "host/live/pad_keyboard_overlay.h"
#include "host/render/picture_layout.h"

namespace zef::page {

namespace {

// Each returns at once; `ZefPage` is page.js's object.
EM_JS(void, JsPresent, (const std::uint32_t* pixels, int width, int height, int firstRow, int endRow), {
  ZefPage.present(pixels, width, height, firstRow, endRow);
});
EM_JS(void, JsShowBorder, (std::uint32_t colour), { ZefPage.showBorder(colour); });
EM_JS(void, JsShowPadKeyboard, (const std::uint32_t* pixels, int x, int y, int width, int height, const char* label), {
  ZefPage.showPadKeyboard(pixels, { x, y, width, height }, UTF8ToString(label));
});
EM_JS(double, JsFrameMillis, (), { return ZefPage.frameMillis; });

// The pad's keyboard as the page shows it, for the picture's size there.
struct ShownPadKeyboard {
  PadKeyboardOverlay overlay;
  std::string label;  // the highlighted key's, as the keyboard shows it
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgba;  // the overlay's pixels in the canvas's byte order
};

ShownPadKeyboard& Shown() {
  static ShownPadKeyboard shown;
  return shown;
}

// Paints the keyboard for the picture's size and hands the page what changed.
void HandOver() {
  ShownPadKeyboard& shown = Shown();
  if (!shown.overlay.Fit(shown.width, shown.height)) return;
  if (!shown.overlay.Shown()) {
    JsShowPadKeyboard(nullptr, 0, 0, 0, 0, "");
    return;
  }
  const Rect& area = shown.overlay.Area();
  const std::uint32_t* argb = shown.overlay.Pixels();
  shown.rgba.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
  // 0xAARRGGBB as the bytes red, green, blue, alpha.
  std::transform(argb, argb + shown.rgba.size(), shown.rgba.begin(), [](std::uint32_t p) {
    return (p & 0xFF00FF00U) | ((p >> 16) & 0xFFU) | ((p & 0xFFU) << 16);
  });
  JsShowPadKeyboard(shown.rgba.data(), area.x, area.y, area.w, area.h, shown.label.c_str());
}

}  // namespace

void Present(const std::uint32_t* pixels, int width, int height, int firstRow, int endRow) {
  JsPresent(pixels, width, height, firstRow, endRow);
}
void ShowBorder(std::uint32_t colour) { JsShowBorder(colour); }

void ShowPadKeyboard(const PadKeyboard* keyboard) {
  ShownPadKeyboard& shown = Shown();
  shown.label = keyboard != nullptr ? keyboard->Label(PadKeyboard::Keys()[keyboard->Selected()]) : "";
  shown.overlay.Show(keyboard);
  HandOver();
}

Micros FrameMicros() { return static_cast<Micros>(JsFrameMillis() * 1000.0); }

}  // namespace zef::page

// The page asks for its picture's place whenever its room or the screen mode changes, so that it lays
// the picture out by the window's own rule: `width` x `height` device pixels of room for a mode of
// `sourceWidth` x `sourceHeight`. Gives the frame (the picture and its overscan) and the picture as x,
// y, width and height each, then the whole multiples of the sharp enlargement and whether a smooth one
// follows. The pad's keyboard, when shown, is painted anew for the picture's new size.
extern "C" EMSCRIPTEN_KEEPALIVE const int* ZefLayOutPicture(int width, int height, int sourceWidth, int sourceHeight) {
  static int place[11];
  const zef::PictureLayout layout = zef::LayOutPicture(width, height, sourceWidth, sourceHeight, false);
  const zef::Rect& f = layout.frame;
  const zef::Rect& p = layout.picture;
  const int values[11] = {f.x, f.y, f.w, f.h, p.x, p.y, p.w, p.h, layout.prescaleX, layout.prescaleY, layout.smooth};
  std::copy(std::begin(values), std::end(values), std::begin(place));
  zef::page::ShownPadKeyboard& shown = zef::page::Shown();
  shown.width = p.w;
  shown.height = p.h;
  zef::page::HandOver();
  return place;
}
