#include "soak/player.h"

#include <cstdio>

namespace zef::testing {

namespace {

constexpr std::string_view kArrows[] = {"Left", "Left", "Left", "Right", "Right", "Right", "Up", "Down"};
constexpr std::string_view kStrayKeys[] = {"Esc", "Enter", "Tab", "Backspace", "F1", "Kp8", "Kp4", "Shift",
                                           "Home", "Ins", "Del", "a", "q", "Z", "1", "2", "0", "9", "7",
                                           "Ctrl+Left", "Alt+X", "Space"};
constexpr std::string_view kWrongEntries[] = {"7", "12", "abc", "1,2", "-1", "3.5", "&H2", "\"1\"", "1e", " 9 "};
constexpr std::string_view kEditingKeys[] = {"Backspace", "Left", "Right", "Home", "End", "Del", "Ins", "Esc"};
constexpr std::string_view kNames[] = {"Maverick", "Red Five", "Ace", "Zef", "Vic Viper", "Iceman", "Goose",
                                       "Jo", "Starbuck", "L\u00e9a", "J\u00fcrgen", "\"Quoted, Sir\"",
                                       "x", "Wing-7", "O'Neil"};

}  // namespace

double Player::Seconds(double low, double high) {
  const double unit = static_cast<double>(m_random() >> 11) * 0x1p-53;
  return low + (high - low) * unit;
}

void Player::Line(std::string_view text) {
  m_script += text;
  m_script += '\n';
}

void Player::Key(std::string_view name, int count) {
  std::string line = "key " + std::string(name);
  if (count > 1) line += " x" + std::to_string(count);
  Line(line);
}

void Player::Text(std::string_view text) { Line("text " + std::string(text)); }

void Player::Wait(double seconds) {
  char line[32];
  std::snprintf(line, sizeof line, "wait %.3f", seconds);
  Line(line);
}

double Player::Pause() {
  const std::uint64_t r = Below(100);
  if (r < 10) return 0;
  const double seconds = r < 65 ? Seconds(0.05, 0.4) : Seconds(0.4, 2.5);
  Wait(seconds);
  return seconds;
}

std::string Player::Script() {
  m_script.clear();
  Start();
  Menu();
  Title();
  Name();
  Name();  // the callsign
  Flight();
  Ending();
  return m_script;
}

void Player::Start() {
  // Any time of day; now and then just before midnight, where the clock wraps.
  const std::uint64_t hundredths = Chance(10) ? 8'639'000 + Below(1'000) : Below(8'640'000);
  char line[32];
  std::snprintf(line, sizeof line, "start %02d:%02d:%02d.%02d", static_cast<int>(hundredths / 360'000),
                static_cast<int>(hundredths / 6'000 % 60), static_cast<int>(hundredths / 100 % 60),
                static_cast<int>(hundredths % 100));
  Line(line);
  if (Chance(30)) Wait(Seconds(0, 3));
}

void Player::Menu() {
  for (int tries = 0; tries < 6; ++tries) {
    const std::uint64_t r = Below(100);
    if (r < 80) {
      Text("1");
      Key("Enter");
      return;
    }
    if (r < 88) {
      // The instructions, and any key back to the menu.
      Text("2");
      Key("Enter");
      Wait(Seconds(0.2, 3));
      Key(Pick(kStrayKeys));
    } else if (r < 95) {
      Text(Pick(kWrongEntries));
      Key("Enter");
    } else if (r < 97) {
      Key(Pick(kEditingKeys));
    } else if (r < 99) {
      Wait(Seconds(0.5, 4));
    } else {
      Text("0");  // leaves the game at once
      Key("Enter");
    }
    Pause();
  }
  Text("1");
  Key("Enter");
}

void Player::Title() {
  // Keys typed during the zoom are taken by it, one a frame, and only Esc ends it early.
  const std::uint64_t r = Below(100);
  if (r < 25) {
    Wait(Seconds(0, 2));
    Key("Esc");
  } else if (r < 90) {
    Line("idle");  // until the name is asked for
  } else {
    Wait(Seconds(0.5, 5));
  }
}

void Player::Name() {
  if (Chance(4)) {
    // A comma ends a text item, so the line is refused and asked for again.
    Text("Smith, John");
    Key("Enter");
  }
  const std::uint64_t r = Below(100);
  if (r < 70) {
    Text(Pick(kNames));
  } else if (r < 80) {
    // Nothing typed: an empty name.
  } else if (r < 90) {
    for (int pieces = 1 + static_cast<int>(Below(6)); pieces > 0; --pieces) {
      Text(Pick(kNames));
      Key(Pick(kEditingKeys), 1 + static_cast<int>(Below(3)));
    }
  } else {
    Key("x", 200 + static_cast<int>(Below(100)));  // up to the line's 255 characters, and beyond
  }
  Key("Enter");
  if (Chance(30)) Wait(Seconds(0.05, 1));
}

void Player::Flight() {
  const double budget = Seconds(2, 100);
  double flown = 0;  // machine seconds of waiting so far
  // Some pilots sweep from side to side under the field, firing after every step.
  const bool sweeper = Chance(40);
  while (sweeper && flown < budget) {
    const std::string_view way = Chance(50) ? "Left" : "Right";
    for (int steps = 3 + static_cast<int>(Below(30)); steps > 0 && flown < budget; --steps) {
      Key(way);
      Key("Space");
      const double pause = Seconds(0.2, 0.7);
      Wait(pause);
      flown += pause;
    }
    if (Chance(20)) Key(Chance(50) ? "Up" : "Down");
  }
  while (flown < budget) {
    const std::uint64_t r = Below(100);
    if (r < 40) {
      Key(Pick(kArrows), Chance(70) ? 1 : 2 + static_cast<int>(Below(2)));
    } else if (r < 50) {
      // Held down, so that it repeats.
      const std::string_view key = Chance(75) ? Pick(kArrows) : "Space";
      const double held = Seconds(0.3, 2);
      Line("down " + std::string(key));
      Wait(held);
      Line("up " + std::string(key));
      flown += held;
    } else if (r < 80) {
      Key("Space");
    } else if (r < 85) {
      Key(Pick(kStrayKeys));
    } else {
      const double idle = Seconds(0.5, 3);
      Wait(idle);
      flown += idle;
      continue;
    }
    flown += Pause();
  }
}

void Player::Ending() {
  const std::uint64_t r = Below(100);
  if (r < 55) {
    // Through the crash, the message and the credits, with a key now and then.
    for (int keys = 4 + static_cast<int>(Below(9)); keys > 0; --keys) {
      Key(Chance(60) ? "Space" : Pick(kStrayKeys));
      Wait(Seconds(0.5, 3));
    }
    if (Chance(50)) Key("Esc");
  } else if (r < 75) {
    // The script just stops.
  } else {
    Line("idle");
    Key("Space");
    Wait(Seconds(0.5, 3));
    Key("Esc");
  }
}

}  // namespace zef::testing
