// The window host's hand-over between threads, as the window drives it but without a window: keys in
// from this thread, screens and tones out to this thread and a sound thread, a pause, the quit, and
// the program reading a line.
// Built and run with ThreadSanitizer, which reports any access the hand-over leaves unguarded.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "console/pc_keys.h"
#include "host/live/exchange.h"
#include "host/live/program_thread.h"
#include "host/live/speaker_output.h"
#include "host/live/window_host.h"
#include "host/script/recorder.h"

namespace zef {
namespace {

using std::chrono::milliseconds;

// Echoes each key and beeps for it; waits a second at a time when there is none.
void EchoKeys(Console& console) {
  for (;;) {
    const std::string key = console.ReadKeyNoWait();
    if (key.empty()) {
      console.WaitKeyOrSeconds(1);
      continue;
    }
    console.PrintText(key);
    console.PlayTone(600, 0.2f);
  }
}

std::string FirstRow(const Screen& screen) {
  std::string row;
  if (screen.cells.size() < 80) return row;
  for (int column = 1; column <= 80; ++column) row += static_cast<char>(screen.CellAt(1, column).character);
  return row;
}

TEST(HandOver, KeysInScreensAndTonesOutThenQuit) {
  std::atomic<int> wakes{0};
  Exchange exchange([&](Exchange::Wake) { ++wakes; });
  ToneTimeline timeline;
  SoundHorizon horizon;
  StringSink recording;
  Recorder recorder({&recording}, 12LL * 3600 * 1'000'000, 1.0);
  WindowHost host(exchange, timeline, horizon, &recorder, SteadyClock::now());

  // The sound device's thread.
  std::atomic<bool> sounding{true};
  std::atomic<bool> heard{false};
  std::thread sound([&] {
    SpeakerOutput output(timeline, horizon, 48000, 0.5f);
    std::vector<float> buffer(240);
    while (sounding) {
      output.Fill(buffer, SteadyClock::now());
      for (float s : buffer) {
        if (s != 0.0f) heard = true;
      }
      std::this_thread::sleep_for(milliseconds(5));
    }
  });

  std::atomic<bool> ended{false};
  {
    ProgramThread program(host, exchange, ConsoleOptions{}, EchoKeys,
                          [&](const Console&, const ProgramOutcome&) { ended = true; });
    const std::string typed = "abcdefghij";
    for (std::size_t i = 0; i < typed.size(); ++i) {
      const std::optional<InputEvent> stroke = KeyStrokeByName(std::string(1, typed[i]));
      ASSERT_TRUE(stroke);
      exchange.Send(*stroke, SteadyClock::now());
      exchange.Send({.kind = InputEvent::Kind::KeyRelease, .key = stroke->key}, SteadyClock::now());
      if (i == 4) {
        exchange.Pause(SteadyClock::now());
        std::this_thread::sleep_for(milliseconds(30));
        exchange.Resume(SteadyClock::now());
      }
      std::this_thread::sleep_for(milliseconds(i % 3 == 0 ? 0 : 15));
    }

    // The window's side: take screens as they come until the echo is complete.
    Screen front;
    const auto deadline = SteadyClock::now() + std::chrono::seconds(20);
    while (FirstRow(front).rfind(typed, 0) != 0 && SteadyClock::now() < deadline) {
      exchange.Acknowledge();
      exchange.TakeScreen(front);
      std::this_thread::sleep_for(milliseconds(2));
    }
    EXPECT_EQ(FirstRow(front).substr(0, typed.size()), typed);

    exchange.RequestQuit();
    ASSERT_TRUE(exchange.AwaitOutcome(milliseconds(2000)));
  }
  sounding = false;
  sound.join();

  const std::optional<ProgramOutcome> outcome = exchange.Outcome();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, 0);
  EXPECT_TRUE(outcome->quit);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(heard) << "no tone reached the sound thread";
  EXPECT_GT(wakes.load(), 0);
  EXPECT_NE(recording.Text().find("down j"), std::string::npos);
}

// Reads one line, then ends.
void ReadALine(Console& console) {
  console.InputLine("Name", true);
  console.EndProgram();
}

TEST(HandOver, TheWindowLearnsWhileALineIsRead) {
  std::atomic<int> lineWakes{0};
  Exchange exchange([&](Exchange::Wake why) {
    if (why == Exchange::Wake::Line) ++lineWakes;
  });
  ToneTimeline timeline;
  SoundHorizon horizon;
  WindowHost host(exchange, timeline, horizon, nullptr, SteadyClock::now());
  ProgramThread program(host, exchange, ConsoleOptions{}, ReadALine);
  // The window's side is woken once the line is being read, and looks.
  const auto deadline = SteadyClock::now() + std::chrono::seconds(20);
  while (lineWakes.load() == 0 && SteadyClock::now() < deadline) std::this_thread::yield();
  ASSERT_EQ(lineWakes.load(), 1);
  EXPECT_TRUE(exchange.ReadingLine());
  for (const char* name : {"a", "Enter"}) {
    const std::optional<InputEvent> stroke = KeyStrokeByName(name);
    ASSERT_TRUE(stroke);
    exchange.Send(*stroke, SteadyClock::now());
    exchange.Send({.kind = InputEvent::Kind::KeyRelease, .key = stroke->key}, SteadyClock::now());
  }
  ASSERT_TRUE(exchange.AwaitOutcome(milliseconds(20000)));
  EXPECT_FALSE(exchange.ReadingLine());
  EXPECT_EQ(lineWakes.load(), 2) << "one as the line began, one as it ended";
}

}  // namespace
}  // namespace zef
