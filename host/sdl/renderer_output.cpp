/*
 * Shows the painted picture through an SDL renderer. Open picks the renderer, may refuse one that
 * draws on the CPU, and notes what it can do. Each Show lays the picture out for the present
 * output size, readies the textures, uploads the changed areas and then draws the whole window
 * again. The order matters: Prepare must have made the textures before Upload fills them, and the
 * keyboard must be fitted before Draw reads its area.
 */
#include "host/sdl/renderer_output.h"

#include <cstring>
#include <filesystem>

namespace zef {

namespace {

// Whether the OpenGL the renderer uses is a rasteriser on the CPU.
bool DrawsOnTheCpu(const SDL_RendererInfo& info) {
  if (std::strcmp(info.name, "software") == 0) return true;
  // The prefix also matches names such as opengles2. Renderers of other kinds count as drawing on
  // the GPU.
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  // The function is looked up through SDL, so nothing here links to OpenGL. glGetString answers
  // for the current context, which the renderer has just created, so this check has to come after
  // SDL_CreateRenderer.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (std::strstr(name, cpu) != nullptr) return true;
  }
  return false;
}

}  // namespace

Result<std::unique_ptr<RendererOutput>> RendererOutput::Open(SDL_Window* window, bool wholeMultiples,
                                                             bool gpuOnly) {
  // No render node, no GPU: then not even OpenGL is loaded, which would only bring a rasteriser on the CPU.
  std::error_code noNodes;
  // The error_code overload does not throw; a path that cannot be examined counts as absent.
  if (gpuOnly && !std::filesystem::exists("/dev/dri", noNodes)) return Failure{"no GPU (no /dev/dri)"};
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) return Failure{SDL_GetError()};
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  if (gpuOnly && DrawsOnTheCpu(info)) {
    // No RendererOutput owns the renderer yet, so it has to be destroyed by hand before failing.
    SDL_DestroyRenderer(renderer);
    return Failure{std::string("the renderer ") + info.name + " draws on the CPU"};
  }
  std::unique_ptr<RendererOutput> output(new RendererOutput(renderer, wholeMultiples));
  // The flags the renderer reports are kept, not those asked for, since SDL may give a renderer
  // without vsync.
  output->m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  output->m_targets = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  return output;
}

RendererOutput::RendererOutput(SDL_Renderer* renderer, bool wholeMultiples)
    : m_renderer(renderer), m_wholeMultiples(wholeMultiples) {}

// Textures belong to their renderer, and destroying it frees them too, so they have to go first.
RendererOutput::~RendererOutput() {
  if (m_keyboard != nullptr) SDL_DestroyTexture(m_keyboard);
  if (m_enlarged != nullptr) SDL_DestroyTexture(m_enlarged);
  if (m_picture != nullptr) SDL_DestroyTexture(m_picture);
  SDL_DestroyRenderer(m_renderer);
}

// Textures are kept until their size changes. When one cannot be created its pointer stays null,
// so the next call tries again. A 640 x 400 picture with prescales 2 and 3 gets an enlarged
// texture of 1280 x 1200.
bool RendererOutput::Prepare(int width, int height, const PictureLayout& layout) {
  if (m_picture == nullptr || width != m_width || height != m_height) {
    if (m_picture != nullptr) SDL_DestroyTexture(m_picture);
    m_picture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (m_picture == nullptr) return false;
    m_width = width;
    m_height = height;
  }
  // Set on every call, because a resized window can change layout.smooth while the texture stays
  // the same. Without target textures the smoothing has to happen in the single copy to the
  // window.
  SDL_SetTextureScaleMode(m_picture, layout.smooth && !m_targets ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const int enlargedWidth = width * layout.prescaleX, enlargedHeight = height * layout.prescaleY;
  if (!m_targets || !layout.smooth) return true;
  if (m_enlarged == nullptr || enlargedWidth != m_enlargedWidth || enlargedHeight != m_enlargedHeight) {
    if (m_enlarged != nullptr) SDL_DestroyTexture(m_enlarged);
    m_enlarged = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, enlargedWidth, enlargedHeight);
    if (m_enlarged == nullptr) return false;
    SDL_SetTextureScaleMode(m_enlarged, SDL_ScaleModeLinear);
    m_enlargedWidth = enlargedWidth;
    m_enlargedHeight = enlargedHeight;
  }
  return true;
}

void RendererOutput::Upload(const ScreenPainter& picture, const ScreenPainter::Damage& damage, bool everything) {
  // The pitch is in bytes, at four to a pixel, while the offset into Pixels() below counts pixels.
  // In a picture 640 wide, an area at x 8, y 16 starts at pixel 16 * 640 + 8 = 10248.
  const int pitch = picture.Width() * 4;
  if (everything || damage.everything) {
    SDL_UpdateTexture(m_picture, nullptr, picture.Pixels(), pitch);
    return;
  }
  for (const Rect& area : damage.areas) {
    const SDL_Rect rect = ToSdl(area);
    SDL_UpdateTexture(m_picture, &rect, picture.Pixels() + static_cast<std::ptrdiff_t>(area.y) * picture.Width() + area.x,
                      pitch);
  }
}

void RendererOutput::UploadKeyboard(const PadKeyboardOverlay& keyboard) {
  if (!keyboard.Shown()) return;
  const Rect& area = keyboard.Area();
  // Only a new size needs a new texture; a changed keyboard of the same size is written into the
  // old one.
  if (m_keyboard == nullptr || area.w != m_keyboardWidth || area.h != m_keyboardHeight) {
    if (m_keyboard != nullptr) SDL_DestroyTexture(m_keyboard);
    m_keyboard = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
    if (m_keyboard == nullptr) return;
    SDL_SetTextureBlendMode(m_keyboard, SDL_BLENDMODE_BLEND);
    m_keyboardWidth = area.w;
    m_keyboardHeight = area.h;
  }
  SDL_UpdateTexture(m_keyboard, nullptr, keyboard.Pixels(), area.w * 4);
}

void RendererOutput::Draw(const PictureLayout& layout, std::uint32_t border, const PadKeyboardOverlay& keyboard) {
  // The whole window is drawn each time, because the back buffer's contents cannot be relied on
  // after a present. Black goes down first, then the frame in the border colour, the picture and
  // the keyboard, each over the last.
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  SDL_SetRenderDrawColor(m_renderer, static_cast<Uint8>(border >> 16), static_cast<Uint8>(border >> 8),
                         static_cast<Uint8>(border), 255);
  const SDL_Rect frame = ToSdl(layout.frame);
  SDL_RenderFillRect(m_renderer, &frame);
  const SDL_Rect picture = ToSdl(layout.picture);
  // m_enlarged can be left over from an earlier smooth layout, so its presence alone does not
  // choose this path.
  if (m_enlarged != nullptr && layout.smooth && m_targets) {
    SDL_SetRenderTarget(m_renderer, m_enlarged);
    SDL_RenderCopy(m_renderer, m_picture, nullptr, nullptr);
    // A null target sends drawing back to the window; without it the texture would be copied onto
    // itself.
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_RenderCopy(m_renderer, m_enlarged, nullptr, &picture);
  } else {
    SDL_RenderCopy(m_renderer, m_picture, nullptr, &picture);
  }
  if (keyboard.Shown() && m_keyboard != nullptr) {
    const Rect& area = keyboard.Area();
    // The keyboard's area counts from the picture's top left corner, so the picture's place in the
    // window is added.
    const SDL_Rect where = {layout.picture.x + area.x, layout.picture.y + area.y, area.w, area.h};
    SDL_RenderCopy(m_renderer, m_keyboard, nullptr, &where);
  }
  SDL_RenderPresent(m_renderer);
}

bool RendererOutput::Show(const ScreenPainter& picture, const ScreenPainter::Damage& damage,
                          PadKeyboardOverlay& keyboard, bool everything) {
  int width = 0, height = 0;
  if (picture.Width() <= 0 || picture.Height() <= 0 || SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0) return false;
  const PictureLayout layout = LayOutPicture(width, height, picture.Width(), picture.Height(), m_wholeMultiples);
  // Worked out before Prepare, which overwrites m_width and m_height. A new texture holds nothing
  // yet, so it needs every pixel and not just the damage.
  const bool fresh = m_picture == nullptr || picture.Width() != m_width || picture.Height() != m_height;
  if (!Prepare(picture.Width(), picture.Height(), layout)) return false;
  Upload(picture, damage, everything || fresh);
  if (keyboard.Fit(layout.picture.w, layout.picture.h)) UploadKeyboard(keyboard);
  Draw(layout, picture.Border(), keyboard);
  return true;
}

}  // namespace zef
