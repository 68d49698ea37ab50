#pragma once

#include <array>
#include <cstdint>

namespace zef {

// The console's operations, as the game calls them and as the trace names them.
enum class Op {
  SetScreenMode, ClearScreen, LocateCursor, SetColor, PrintText, PrintLine, PrintNumber, NumberToText,
  InputLine, InputNumber, ReadKeyNoWait, WaitKeyOrSeconds, EndProgram,
  DrawLine, DrawCircle, FloodFill, DrawTurtle,
  PlayTone, Random, SeedRandomFromClock, CountingPause,
  Count
};

inline constexpr std::array<const char*, static_cast<std::size_t>(Op::Count)> kOpNames = {
    "SetScreenMode", "ClearScreen", "LocateCursor", "SetColor", "PrintText", "PrintLine", "PrintNumber",
    "NumberToText", "InputLine", "InputNumber", "ReadKeyNoWait", "WaitKeyOrSeconds", "EndProgram",
    "DrawLine", "DrawCircle", "FloodFill", "DrawTurtle",
    "PlayTone", "Random", "SeedRandomFromClock", "CountingPause"};

constexpr const char* OpName(Op op) { return kOpNames[static_cast<std::size_t>(op)]; }

// What the emulated PC spends on each operation, in nanoseconds of machine time at speed 1. The game
// has no clock of its own: the flight loop, the bolts and the pauses run at the pace this table sets,
// on any host. Each call pays its operation's fixed cost (the console's own work for the call),
// plus the work it does on the screen.
struct CostTable {
  std::array<std::int64_t, static_cast<std::size_t>(Op::Count)> call;
  std::int64_t character;   // one character cell written
  std::int64_t pixel;       // one pixel a drawing primitive visits
  std::int64_t blockByte;   // one byte of video memory cleared or moved by a clear or a scroll
  std::int64_t count;       // one count of CountingPause
};

inline constexpr CostTable kPcCosts = {
    .call =
        {
            200'000,    // SetScreenMode
            200'000,    // ClearScreen
            200'000,    // LocateCursor
            200'000,    // SetColor
            250'000,    // PrintText
            250'000,    // PrintLine
            350'000,    // PrintNumber
            200'000,    // NumberToText
            200'000,    // InputLine
            200'000,    // InputNumber
            300'000,    // ReadKeyNoWait
            200'000,    // WaitKeyOrSeconds
            0,          // EndProgram
            300'000,    // DrawLine
            350'000,    // DrawCircle
            300'000,    // FloodFill
            400'000,    // DrawTurtle
            100'000,    // PlayTone: far below one tone step
            2'500'000,  // Random: floating point in software
            1'000'000,  // SeedRandomFromClock
            50'000,     // CountingPause
        },
    .character = 30'000,
    .pixel = 200,
    .blockByte = 10,
    .count = 510'000,
};

}  // namespace zef
