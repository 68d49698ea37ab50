// Renders the VGA's code page 437 fonts from the PC ROM font outlines of fonts-pc into a C++ source
// file that defines the tables of console/font_tables.h.
//
//   fontgen CGA.ttf VGA8.ttf VGA9.ttf OUT.cpp
//
// The CGA outline gives the 8 x 8 font, VGA8 the 8 x 16 one and VGA9 the 9 x 16 one. The outlines are
// drawn on a grid of whole pixels, so rendering them in monochrome at their cell height gives the ROM's
// bitmaps exactly.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace {

constexpr int kGlyphs = 256;

// One font as rows of bits; in a row bit (width - 1) is the leftmost pixel.
struct Bitmaps {
  int width = 0;
  int height = 0;
  std::array<std::array<std::uint16_t, 16>, kGlyphs> rows{};
};

std::string Hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

class FreeTypeLibrary {
 public:
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&m_library) != 0) throw std::runtime_error("cannot start FreeType");
  }
  ~FreeTypeLibrary() { FT_Done_FreeType(m_library); }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
  FT_Library get() const { return m_library; }

 private:
  FT_Library m_library = nullptr;
};

class Face {
 public:
  Face(FT_Library library, const std::string& path) : m_path(path) {
    if (std::ifstream probe(path); !probe) throw std::runtime_error(path + ": no such font file");
    if (FT_New_Face(library, path.c_str(), 0, &m_face) != 0) {
      throw std::runtime_error(path + ": FreeType cannot open it as a font");
    }
  }
  ~Face() { FT_Done_Face(m_face); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  FT_Face get() const { return m_face; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
  FT_Face m_face = nullptr;
};

bool BitSet(const FT_Bitmap& bitmap, int row, int column) {
  const int pitch = bitmap.pitch;
  const int stride = pitch < 0 ? -pitch : pitch;
  // A negative pitch stores the rows from the bottom up.
  const int storedRow = pitch < 0 ? static_cast<int>(bitmap.rows) - 1 - row : row;
  const unsigned char byte = bitmap.buffer[storedRow * stride + column / 8];
  return (byte & (0x80 >> (column % 8))) != 0;
}

// Renders every byte of code page 437 into cells of width x height. The cell's top row lies at the
// face's ascender above the baseline, so that ascender plus descender make up the cell.
Bitmaps RenderFont(const Face& face, int width, int height) {
  FT_Face ft = face.get();
  if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(height)) != 0) {
    throw std::runtime_error(face.path() + ": cannot be set to " + std::to_string(height) + " pixels");
  }
  const long ascender = (ft->size->metrics.ascender + 32) >> 6;
  const long descender = (-ft->size->metrics.descender + 32) >> 6;
  if (ascender + descender != height) {
    throw std::runtime_error(face.path() + ": ascender and descender make " + std::to_string(ascender + descender) +
                             " rows, not " + std::to_string(height));
  }

  Bitmaps font;
  font.width = width;
  font.height = height;
  for (int byte = 0; byte < kGlyphs; ++byte) {
    // The PC's blanks: NUL, space and the non-breaking space at FF.
    if (byte == 0x00 || byte == 0x20 || byte == 0xFF) continue;
    const char32_t codePoint = zef::Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    const std::string where = face.path() + ": byte " + Hex(static_cast<unsigned>(byte), 2) + " (U+" +
                              Hex(static_cast<unsigned>(codePoint), 4) + ")";
    const FT_UInt index = FT_Get_Char_Index(ft, codePoint);
    if (index == 0) throw std::runtime_error(where + " has no glyph");
    if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
      throw std::runtime_error(where + " cannot be rendered");
    }
    const FT_GlyphSlot slot = ft->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) throw std::runtime_error(where + " is not monochrome");
    if (const long advance = (slot->advance.x + 32) >> 6; advance != width) {
      throw std::runtime_error(where + " is " + std::to_string(advance) + " pixels wide, not " + std::to_string(width));
    }

    const long top = ascender - slot->bitmap_top;
    const long left = slot->bitmap_left;
    for (int r = 0; r < static_cast<int>(bitmap.rows); ++r) {
      for (int c = 0; c < static_cast<int>(bitmap.width); ++c) {
        if (!BitSet(bitmap, r, c)) continue;
        const long y = top + r;
        const long x = left + c;
        if (y < 0 || y >= height || x < 0 || x >= width) {
          throw std::runtime_error(where + " does not fit its " + std::to_string(width) + " x " +
                                   std::to_string(height) + " cell (a pixel at column " + std::to_string(x) +
                                   ", row " + std::to_string(y) + ")");
        }
        font.rows[static_cast<std::size_t>(byte)][static_cast<std::size_t>(y)] |=
            static_cast<std::uint16_t>(1u << (width - 1 - x));
      }
    }
  }
  return font;
}

// The VGA's ninth column: the line-drawing characters C0-DF repeat their eighth column so that their
// lines join; every other character has a blank ninth column. The VGA9 outlines already follow this;
// applying it keeps the table right whatever the outlines hold.
void ApplyNinthColumnRule(Bitmaps& font) {
  for (int byte = 0; byte < kGlyphs; ++byte) {
    const bool lineDrawing = byte >= 0xC0 && byte <= 0xDF;
    for (std::uint16_t& row : font.rows[static_cast<std::size_t>(byte)]) {
      const std::uint16_t eighth = (row >> 1) & 1u;
      row = static_cast<std::uint16_t>((row & ~1u) | (lineDrawing ? eighth : 0u));
    }
  }
}

void WriteTable(std::ostream& out, const Bitmaps& font, const char* name) {
  const int digits = font.width > 8 ? 3 : 2;
  out << "const std::array<std::uint16_t, 256 * " << font.height << "> " << name << " = {{\n";
  for (int byte = 0; byte < kGlyphs; ++byte) {
    const auto& glyph = font.rows[static_cast<std::size_t>(byte)];
    out << "   ";
    for (int r = 0; r < font.height; ++r) out << " 0x" << Hex(glyph[static_cast<std::size_t>(r)], digits) << ",";
    out << "  // " << Hex(static_cast<unsigned>(byte), 2) << "\n";
  }
  out << "}};\n\n";
}

void WriteSource(const std::string& path, const Bitmaps& font8x8, const Bitmaps& font8x16,
                 const Bitmaps& font9x16) {
  std::ostringstream out;
  out << "// Generated by tools/fontgen from the fonts-pc outlines. Do not edit.\n\n"
      << "#include \"console/font_tables.h\"\n\n"
      << "namespace zef::font {\n\n";
  WriteTable(out, font8x8, "k8x8Rows");
  WriteTable(out, font8x16, "k8x16Rows");
  WriteTable(out, font9x16, "k9x16Rows");
  out << "}  // namespace zef::font\n";

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error(path + ": cannot be written");
  file << out.str();
  file.close();
  if (!file) throw std::runtime_error(path + ": writing failed");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: fontgen CGA.ttf VGA8.ttf VGA9.ttf OUT.cpp\n");
    return 2;
  }
  try {
    FreeTypeLibrary library;
    const Face cga(library.get(), argv[1]);
    const Face vga8(library.get(), argv[2]);
    const Face vga9(library.get(), argv[3]);
    const Bitmaps font8x8 = RenderFont(cga, 8, 8);
    const Bitmaps font8x16 = RenderFont(vga8, 8, 16);
    Bitmaps font9x16 = RenderFont(vga9, 9, 16);
    ApplyNinthColumnRule(font9x16);
    WriteSource(argv[4], font8x8, font8x16, font9x16);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
