#include "host/headless/outputs.h"

#include <cstdio>
#include <fstream>

#include "console/cp437.h"
#include "console/json.h"
#include "host/render/frame.h"
#include "host/render/png.h"

namespace zef {

namespace {

void AppendRows(std::string& out, const char* key, const Screen& screen, char (*digit)(const Cell&)) {
  out += ",\"";
  out += key;
  out += "\":[";
  for (int row = 1; row <= 25; ++row) {
    std::string text;
    for (int column = 1; column <= 80; ++column) text += digit(screen.CellAt(row, column));
    if (row > 1) out += ',';
    AppendJsonString(out, text);
  }
  out += ']';
}

char HexDigit(int v) { return "0123456789abcdef"[v & 15]; }

}  // namespace

std::string ScreenJson(const Screen& screen, Micros at) {
  std::string out = "{\"mode\":\"";
  out += ScreenModeName(screen.mode);
  char head[160];
  std::snprintf(head, sizeof head, "\",\"t\":%lld.%06lld,\"cursor\":{\"row\":%d,\"col\":%d},\"border\":%d",
                static_cast<long long>(at / 1'000'000), static_cast<long long>(at % 1'000'000), screen.cursorRow,
                screen.cursorColumn, screen.border);
  out += head;
  if (screen.mode == ScreenMode::Text80x25) {
    out += ",\"text\":[";
    for (int row = 1; row <= 25; ++row) {
      std::string bytes;
      for (int column = 1; column <= 80; ++column) bytes += static_cast<char>(screen.CellAt(row, column).character);
      if (row > 1) out += ',';
      AppendJsonString(out, Cp437ToUtf8(bytes));
    }
    out += ']';
    AppendRows(out, "fg", screen, [](const Cell& c) { return HexDigit(Attribute::Foreground(c.attribute)); });
    AppendRows(out, "bg", screen, [](const Cell& c) { return HexDigit(Attribute::Background(c.attribute)); });
    AppendRows(out, "blink", screen, [](const Cell& c) { return Attribute::Blink(c.attribute) ? '1' : '0'; });
  }
  out += "}\n";
  return out;
}

bool WriteScreenFiles(const Screen& screen, Micros at, const std::filesystem::path& dir, const std::string& name,
                      std::string& problem) {
  const std::filesystem::path png = dir / (name + ".png");
  const bool pictured =
      screen.mode == ScreenMode::Text80x25
          ? WriteRgbPng(png.string(), RenderScreen(screen, RenderOptions{}), &problem)
          : WriteIndexedPng(png.string(), screen.width, screen.height, screen.pixels.data(), screen.palette, &problem);
  if (!pictured) return false;
  std::ofstream json(dir / (name + ".json"), std::ios::binary);
  json << ScreenJson(screen, at);
  if (!json) {
    problem = "cannot write " + (dir / (name + ".json")).string();
    return false;
  }
  return true;
}

}  // namespace zef
