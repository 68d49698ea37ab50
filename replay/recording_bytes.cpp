/*
 * Turns a script into the compact bytes of a recording, and such bytes back into script text. On
 * the way out, RecordingBytes walks the commands once while Writer spreads each event over its
 * columns; the head is made after that, since it needs the finished name table and count. On the
 * way in, RecordingScript and its helpers share one Reader and its position, so they must read in
 * exactly the order written. The events then pass through a Recorder, which writes the text.
 */
#include "replay/recording_bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "console/pc_keys.h"
#include "host/script/shown_text.h"
#include "host/script/time_and_speed.h"

namespace zef {

namespace {

constexpr std::uint64_t kSpeedEvent = 0, kFirstKeyEvent = 1;
constexpr std::uint64_t kHundredthsADay = 24ULL * 3600 * 100;
constexpr int kMaxNumberBytes = 9;           // 63 bits
constexpr std::size_t kLeastEventBytes = 4;  // its kind, two low bytes, the rest of its delta

void PutNumber(std::string& out, std::uint64_t n) {
  // A do loop, so that 0 still takes one byte. 300 becomes AC 02: its low seven bits, 2C, with the
  // top bit set as more follows, then 2.
  do {
    const auto low = static_cast<char>(n & 0x7F);
    n >>= 7;
    out += static_cast<char>(low | (n != 0 ? 0x80 : 0));
  } while (n != 0);
}

// (The web build's C++ library has no std::bit_cast.)
void PutSpeed(std::string& out, double speed) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &speed, sizeof bits);
  // Shifting puts the lowest byte first whatever the host's own byte order.
  for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// The events as they are written, column by column, and the table of the names they use.
struct Writer {
  std::vector<std::string> names;
  std::uint64_t count = 0;
  std::string kinds, lows, mids, rests, speeds;
  Micros last = 0;

  void Event(Micros at, std::uint64_t kind) {
    // `at` must not lie before `last`, or the unsigned delta would wrap to a huge number;
    // RecordingBytes refuses times that go back. A delta of 200000 is hex 30D40: 40 goes to
    // `lows`, 0D to `mids` and 3 to `rests`.
    const auto delta = static_cast<std::uint64_t>(at - last);
    last = at;
    ++count;
    PutNumber(kinds, kind);
    lows += static_cast<char>(delta & 0xFF);
    mids += static_cast<char>((delta >> 8) & 0xFF);
    PutNumber(rests, delta >> 16);
  }
  void Key(Micros at, const std::string& name, bool down) {
    // Names are numbered by first use, and the index is taken from the iterator that insert
    // returns, as the insert may move the vector. Name 2 going down is kind 5, coming up kind 6.
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) found = names.insert(names.end(), name);
    Event(at, kFirstKeyEvent + 2 * static_cast<std::uint64_t>(found - names.begin()) + (down ? 0 : 1));
  }
};

// The word of a command that only a script written by hand holds.
const char* NotInARecording(ScriptCommand::Kind kind) {
  switch (kind) {
    case ScriptCommand::Kind::Wait: return "wait";
    case ScriptCommand::Kind::Idle: return "idle";
    case ScriptCommand::Kind::Snap: return "snap";
    default: return nullptr;
  }
}

// Reads the bytes front to back; each read fails once they run out.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
  bool AtEnd() const { return m_at == m_bytes.size(); }
  std::size_t Left() const { return m_bytes.size() - m_at; }

  Result<std::uint64_t> Number() {
    std::uint64_t n = 0;
    // Nine bytes of seven bits fill bits 0 to 62, so a result stays below 2^63. A ninth byte with
    // its top bit set fails, while a longer form than needed, such as 80 00 for 0, is read.
    for (int i = 0; i < kMaxNumberBytes; ++i) {
      if (AtEnd()) return CutShort();
      const auto byte = static_cast<std::uint8_t>(m_bytes[m_at++]);
      n |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
      if ((byte & 0x80) == 0) return n;
    }
    return Failure{"holds a number of more than 63 bits"};
  }

  Result<double> Speed() {
    if (Left() < 8) return CutShort();
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(m_bytes[m_at++])) << (8 * i);
    double speed = 0;
    std::memcpy(&speed, &bits, sizeof speed);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!(speed >= kMinSpeed && speed <= kMaxSpeed)) return Failure{"sets a speed outside " + SpeedRangeText()};
    return speed;
  }

  Result<std::string_view> Text(std::uint64_t size) {
    // Checked before the move, so that `m_at` cannot pass the end. The view returned points into
    // the caller's bytes and must not outlive them.
    if (Left() < size) return CutShort();
    const std::string_view text = m_bytes.substr(m_at, size);
    m_at += size;
    return text;
  }

  Result<std::vector<std::uint64_t>> Numbers(std::uint64_t count) {
    std::vector<std::uint64_t> numbers;
    // The count comes from the input, so the caller must bound it first, as ReadEvents does;
    // otherwise a few bytes could ask for a huge reserve.
    numbers.reserve(count);
    while (numbers.size() < count) {
      const Result<std::uint64_t> n = Number();
      if (!n) return Failure{n.Error()};
      numbers.push_back(*n);
    }
    return numbers;
  }

  static Failure CutShort() { return Failure{"is cut short"}; }

 private:
  std::string_view m_bytes;
  std::size_t m_at = 0;
};

// The key table: each name, read as the script reader reads a key's name.
Result<std::vector<InputEvent>> ReadKeyNames(Reader& in) {
  const Result<std::uint64_t> count = in.Number();
  if (!count) return Failure{count.Error()};
  if (*count > kMaxKeyNames) return Failure{"names more than " + std::to_string(kMaxKeyNames) + " keys"};
  std::vector<InputEvent> keys;
  for (std::uint64_t i = 0; i < *count; ++i) {
    const Result<std::uint64_t> size = in.Number();
    if (!size) return Failure{size.Error()};
    if (*size == 0 || *size > kMaxKeyNameBytes) {
      return Failure{"names a key by " + std::to_string(*size) + " bytes, not 1 to " +
                     std::to_string(kMaxKeyNameBytes)};
    }
    const Result<std::string_view> name = in.Text(*size);
    if (!name) return Failure{name.Error()};
    // A blank or a control character would end the name on a script's line, or the line itself.
    if (std::any_of(name->begin(), name->end(),
                    [](char c) { return static_cast<std::uint8_t>(c) <= 0x20 || c == 0x7F; })) {
      return Failure{"names a key with a blank or a control character in its name"};
    }
    std::optional<InputEvent> stroke = KeyStrokeByName(*name);
    if (!stroke) return Failure{"names no such key: " + ShownText(*name)};
    // A key's place here is the index that events use, so a repeated name keeps an entry of its
    // own.
    keys.push_back(std::move(*stroke));
  }
  return keys;
}

// Machine time `at` moved on by `delta`, or the message when that passes the last a script may reach.
Result<Micros> Later(Micros at, std::uint64_t delta) {
  // Compared by subtraction, as `at + delta` could overflow. This needs `at` to be no more than
  // kMaxScriptMicros, which holds because ReadEvents starts at 0 and goes on from this function's
  // results.
  if (delta > static_cast<std::uint64_t>(kMaxScriptMicros - at)) {
    return Failure{"runs past machine time " + SecondsText(kMaxScriptMicros)};
  }
  return at + static_cast<Micros>(delta);
}

// The events of the columns, written as the recorder writes them, up to the end.
Result<void> ReadEvents(Reader& in, const std::vector<InputEvent>& keys, Recorder& recorder) {
  const Result<std::uint64_t> count = in.Number();
  if (!count) return Failure{count.Error()};
  // Dividing avoids an overflow of the count times 4: with 100 bytes left, a count of 26 is
  // refused. It also bounds what Numbers reserves.
  if (*count > in.Left() / kLeastEventBytes) return Reader::CutShort();
  const Result<std::vector<std::uint64_t>> kinds = in.Numbers(*count);
  if (!kinds) return Failure{kinds.Error()};
  const Result<std::string_view> lows = in.Text(*count);
  if (!lows) return Failure{lows.Error()};
  const Result<std::string_view> mids = in.Text(*count);
  if (!mids) return Failure{mids.Error()};
  const Result<std::vector<std::uint64_t>> rests = in.Numbers(*count);
  if (!rests) return Failure{rests.Error()};

  // The four columns are read whole by now, so `in` stands at the first speed, and the loop takes
  // one for each speed event in turn.
  Micros at = 0;
  for (std::uint64_t i = 0; i < *count; ++i) {
    // The rest of a delta past 47 bits would lose its top bits; any delta that long passes the limit.
    const std::uint64_t rest = std::min<std::uint64_t>((*rests)[i], std::uint64_t{1} << 47);
    const Result<Micros> when =
        Later(at, static_cast<std::uint8_t>((*lows)[i]) |
                      static_cast<std::uint64_t>(static_cast<std::uint8_t>((*mids)[i])) << 8 | rest << 16);
    if (!when) return Failure{when.Error()};
    at = *when;
    const std::uint64_t kind = (*kinds)[i];
    if (kind == kSpeedEvent) {
      const Result<double> speed = in.Speed();
      if (!speed) return Failure{speed.Error()};
      recorder.Speed(at, *speed);
      continue;
    }
    // Kind 0 is dealt with above, so the subtraction cannot wrap. Kind 5 gives index 2 and
    // remainder 0, down; kind 6 gives index 2 and remainder 1, up.
    const std::uint64_t index = (kind - kFirstKeyEvent) / 2;
    if (index >= keys.size()) {
      return Failure{"names key " + std::to_string(index) + " of a table of " + std::to_string(keys.size())};
    }
    const InputEvent& key = keys[index];
    const bool down = (kind - kFirstKeyEvent) % 2 == 0;
    if (down && !recorder.Press(at, key.key, key.bytes)) return Failure{"presses a key that no script names"};
    if (!down && !recorder.Release(at, key.key)) return Failure{"lets go of a key that is not down"};
  }

  // Read and held to the time limit even when no end is stated, as the number has its place in the
  // bytes either way.
  const Result<std::uint64_t> untilEnd = in.Number();
  if (!untilEnd) return Failure{untilEnd.Error()};
  const Result<Micros> end = Later(at, *untilEnd);
  if (!end) return Failure{end.Error()};
  const Result<std::uint64_t> ended = in.Number();
  if (!ended) return Failure{ended.Error()};
  if (*ended > 256) return Failure{"ends with a status outside 0 to 255"};
  if (*ended > 0) recorder.End({*end, static_cast<int>(*ended - 1)});
  if (!in.AtEnd()) return Failure{"goes on after its end"};
  return {};
}

}  // namespace

Result<std::vector<std::string>> RecordingBytes(const Script& script, const std::optional<RunEnd>& end) {
  Writer writer;
  HeldKeyNames held;
  Micros at = 0;
  for (const ScriptCommand& c : script.commands) {
    const auto onLine = [&c](const std::string& what) {
      return Failure{"line " + std::to_string(c.line) + ": " + what};
    };
    if (const char* word = NotInARecording(c.kind)) {
      return onLine(std::string(word) + " is in no recording: a replay link holds keys at their machine times");
    }
    switch (c.kind) {
      case ScriptCommand::Kind::At:
        if (c.micros < at) return onLine("at " + SecondsText(c.micros) + " goes back in time from " + SecondsText(at));
        at = c.micros;
        break;
      case ScriptCommand::Kind::Press: {
        const std::optional<std::string> name = held.Press(c.key, c.Bytes());
        if (!name) return onLine("a press that no script names");
        writer.Key(at, *name, true);
        break;
      }
      case ScriptCommand::Kind::Release: {
        // The command gives only a key here; `held`, which was told of the press, supplies the
        // name to write.
        const std::optional<std::string> name = held.Release(c.key);
        if (!name) return onLine("lets go of a key that is not down");
        writer.Key(at, *name, false);
        break;
      }
      case ScriptCommand::Kind::Speed:
        writer.Event(at, kSpeedEvent);
        PutSpeed(writer.speeds, c.speed);
        break;
      default: break;
    }
  }
  // Without this, the subtraction for the tail below would go negative and be cast to a huge
  // unsigned number.
  if (end && end->at < at) return Failure{"the recording ends at " + SecondsText(end->at) + ", before its last key"};
  if (end && (end->status < 0 || end->status > 255)) {
    return Failure{"the recording ends with a status outside 0 to 255"};
  }

  std::string head;
  // Microseconds become hundredths, and anything smaller is dropped: noon, 43200000000, is written
  // as 4320000.
  PutNumber(head, static_cast<std::uint64_t>(script.startTimeOfDay.value_or(kDefaultStartTimeOfDay) / 10'000));
  PutSpeed(head, script.speed.value_or(1.0));
  PutNumber(head, writer.names.size());
  for (const std::string& name : writer.names) {
    PutNumber(head, name.size());
    head += name;
  }
  PutNumber(head, writer.count);
  std::string tail = std::move(writer.speeds);
  PutNumber(tail, static_cast<std::uint64_t>(end ? end->at - at : 0));
  PutNumber(tail, end ? 1 + static_cast<std::uint64_t>(end->status) : 0);
  std::vector<std::string> parts;
  // This order is the format itself, with the speeds at the front of `tail`. An empty column is
  // kept as an empty part, so there are six parts whatever the script holds.
  for (std::string* part : {&head, &writer.kinds, &writer.lows, &writer.mids, &writer.rests, &tail}) {
    parts.push_back(std::move(*part));
  }
  return parts;
}

Result<std::string> RecordingScript(std::string_view bytes) {
  Reader in(bytes);
  const Result<std::uint64_t> start = in.Number();
  if (!start) return Failure{start.Error()};
  // Checked before the multiplication by 10000 below, whose result therefore stays under a day.
  if (*start >= kHundredthsADay) return Failure{"starts at no time of day: hundredth " + std::to_string(*start)};
  const Result<double> speed = in.Speed();
  if (!speed) return Failure{speed.Error()};
  const Result<std::vector<InputEvent>> keys = ReadKeyNames(in);
  if (!keys) return Failure{keys.Error()};
  StringSink text;
  Recorder recorder({&text}, static_cast<Micros>(*start) * 10'000, *speed);
  // On failure the text written so far is dropped, so the caller gets no half-read recording.
  if (const Result<void> read = ReadEvents(in, *keys, recorder); !read) return Failure{read.Error()};
  return text.Text();
}

}  // namespace zef
