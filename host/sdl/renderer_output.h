#pragma once

#include <memory>
#include <string>

#include "console/result.h"
#include "host/sdl/picture_output.h"

namespace zef {

// The GPU's way: the picture in a streaming texture at its own size, updated only in the rows that
// changed; enlarged with the nearest pixel into a target texture at the largest whole multiple, and
// from there smoothly to the window. The pad's keyboard is a texture of its own at the window's pixels,
// blended over the picture by its alpha.
class RendererOutput final : public PictureOutput {
 public:
  // A renderer for `window`: SDL's choice, or the driver SDL_HINT_RENDER_DRIVER names. `gpuOnly`: none
  // when the only renderer draws on the CPU (SDL's own, or Mesa's llvmpipe), where the surface does better.
  static Result<std::unique_ptr<RendererOutput>> Open(SDL_Window* window, bool wholeMultiples, bool gpuOnly);
  ~RendererOutput() override;
  RendererOutput(const RendererOutput&) = delete;
  RendererOutput& operator=(const RendererOutput&) = delete;

  bool Show(const ScreenPainter& picture, const ScreenPainter::Damage& damage, PadKeyboardOverlay& keyboard,
            bool everything) override;
  bool Vsync() const override { return m_vsync; }

 private:
  RendererOutput(SDL_Renderer* renderer, bool wholeMultiples);
  // Textures for a `width` x `height` picture shown as `layout` says; false when the renderer has none.
  bool Prepare(int width, int height, const PictureLayout& layout);
  void Upload(const ScreenPainter& picture, const ScreenPainter::Damage& damage, bool everything);
  // The keyboard's texture, brought up to `keyboard`; none when the renderer has none to give.
  void UploadKeyboard(const PadKeyboardOverlay& keyboard);
  void Draw(const PictureLayout& layout, std::uint32_t border, const PadKeyboardOverlay& keyboard);

  SDL_Renderer* m_renderer;
  bool m_wholeMultiples;
  bool m_vsync = false;
  bool m_targets = false;  // whether the renderer can draw into a texture
  SDL_Texture* m_picture = nullptr;   // the mode's pixels
  SDL_Texture* m_enlarged = nullptr;  // whole multiples of them
  SDL_Texture* m_keyboard = nullptr;  // the pad's keyboard
  int m_width = 0, m_height = 0;
  int m_enlargedWidth = 0, m_enlargedHeight = 0;
  int m_keyboardWidth = 0, m_keyboardHeight = 0;
};

}  // namespace zef
