/*
 * Asks a window, given by its id, to close, and copies its pixels into a Picture as three bytes
 * per pixel. Each call opens its own connection to the display and closes it again, so calls share
 * no connection. If the display can't be opened, closing gives false and capturing gives a Picture
 * left unfilled.
 */
#include "x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zef::testing {

namespace {

// A window that changes size under a request makes the server refuse it; that is a failed capture, to
// be tried again, not the end of the test (Xlib's own handler exits the process).
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool CloseWindow(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // Nonzero means that the event could be encoded and sent, not that the window has closed.
  const Status sent = XSendEvent(x, window, False, NoEventMask, &event);
  XFlush(x);
  XCloseDisplay(x);
  return sent != 0;
}

Picture CaptureWindow(const std::string& display, unsigned long window) {
  Picture picture;
  XSetErrorHandler(IgnoreError);
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return picture;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x, window, &attributes) != 0) {
    // The size may be stale by now: if the window has shrunk since, the server refuses the request
    // and the result is null.
    XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
      picture.width = attributes.width;
      picture.height = attributes.height;
      picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
      std::size_t at = 0;
      for (int y = 0; y < picture.height; ++y) {
        for (int px = 0; px < picture.width; ++px) {
          const unsigned long pixel = XGetPixel(image, px, y);
          // The fixed shifts fit masks of 0xff0000, 0xff00 and 0xff: a pixel 0x123456 then gives
          // 0x12, 0x34 and 0x56.
          picture.rgb[at++] = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
          picture.rgb[at++] = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
          picture.rgb[at++] = static_cast<std::uint8_t>(pixel & image->blue_mask);
        }
      }
      XDestroyImage(image);
    }
  }
  XCloseDisplay(x);
  return picture;
}

}  // namespace zef::testing
