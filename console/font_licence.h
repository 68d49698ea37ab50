#pragma once

namespace zef {

// Every program built on the console carries its glyphs, rendered at build time from VileR's fonts, and
// so names their licence beside the code's own in its --version.
inline constexpr char kLicenceNotice[] =
    "Copyright (c) 2026 The ZEF Pilot developers; the code is under the MIT licence.\n"
    "The program carries glyph data rendered from \"The Ultimate Oldschool PC Font Pack\"\n"
    "by VileR (Debian's fonts-pc), copyright 2015-2016 VileR, under the Creative Commons\n"
    "Attribution-ShareAlike 4.0 International licence (CC BY-SA 4.0).\n";

}  // namespace zef
