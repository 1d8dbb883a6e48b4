// The serial trigger generator: serial fields into trigger words and levels.
//
// One algorithm runs twice. The first run only notes the highest level and
// word the sequence uses; the second writes the tables, and runs only when
// everything lies inside levels and words 0 to 511. In modes 4 to 6 a level
// pair is used per bit, not per field, so a long field list from a high start
// level easily needs levels the sequencer does not have.

#include "setup/trig_tables.h"

#include "forms/text.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

constexpr int BytesPerWord = 8;
constexpr int LowBytes = 4;  // bytes 0 to 3: channels 31 down to 0
constexpr int HighestBit = 31;
constexpr double NanosecondFloor = 50;  // the shortest width in "1ns"
const QString AllDontCare = QStringLiteral("XXXXXXXX");

enum Mode : int {
  Parallel = 0,
  Timed = 1,
  RisingClock = 2,
  FallingClock = 3,
  SerialRising = 4,
  SerialFalling = 5,
  I2c = 6,
};

enum Compare : int { Equal = 0, Longer = 1, Shorter = 2 };

// The pulse width in one of the four units of the serial panel, as level
// counts of the 25 delay units: the unit, and the counts for one width less
// 4, one and a half widths less 4, and one width less 3.
struct WidthCounts {
  std::int32_t rate;
  double width4;
  double widthAndHalf4;
  double width3;
};

WidthCounts widthCounts(int unit, double t) {
  switch (unit) {
    case 0:
      return {0, t / 10 - 4, t / 10 + t / 20 - 4, t / 10 - 3};
    case 1:
      return {0, 100 * t - 4, 100 * t + 50 * t - 4, 100 * t - 3};
    case 2:
      return {6, 1000 * t - 4, 1000 * t + 500 * t - 4, 1000 * t - 3};
    default:
      return {15, 1000 * t - 4, 1000 * t + 500 * t - 4, 1000 * t - 3};
  }
}

struct Field {
  std::optional<std::uint32_t> value;
  int bits = 0;
};

// Everything a generation reads, taken before anything is written.
struct Plan {
  std::int32_t start = 0;
  int mode = 0;
  bool msbFirst = false;
  int compare = Equal;
  WidthCounts counts{};
  std::array<Field, SerialFields> fields;
};

// Where a run goes: without tables it notes only the range of the levels and
// words it would use; with them it writes as well.
class Writer {
 public:
  explicit Writer(ProgramState* s) : s_(s) {}

  void resetLowBytes(int w) {
    if (!useWord(w)) return;
    for (int j = 0; j < LowBytes; ++j) s_->TrigWord(w * BytesPerWord + j) = AllDontCare;
  }
  void channel(int w, int c, bool one) {
    if (useWord(w)) SetWordChannel(*s_, w, c, one);
  }
  void byte(int w, int j, const QString& text) {
    if (useWord(w)) s_->TrigWord(w * BytesPerWord + j) = text;
  }
  // Byte 0 of word w; bytes 1 to 7 don't care.
  void lowByteOnly(int w, const QString& text) {
    byte(w, 0, text);
    for (int j = 1; j < BytesPerWord; ++j) byte(w, j, AllDontCare);
  }
  void edge(int n, int e) {
    if (useLevel(n)) s_->TrigEdge(n) = e;
  }
  // An "Event" level waiting once for word w; the edge is written only when given.
  void event(int n, int w, int elseGo, std::optional<int> e = std::nullopt) {
    useWord(w);
    if (!useLevel(n)) return;
    s_->trigseq(n) = w + 1;
    s_->TrigMode(n) = 0;
    if (e) s_->TrigEdge(n) = *e;
    s_->TrigNumber(n) = 1;
    s_->TrigIf(n) = elseGo;
  }
  // A "Delay" level on word w.
  void delay(int n, int w, double count, std::int32_t rate) {
    useWord(w);
    if (!useLevel(n)) return;
    s_->trigseq(n) = w + 1;
    s_->TrigMode(n) = 1;
    s_->TrigEdge(n) = 0;
    timing(n, count, rate);
    s_->TrigIf(n) = 0;
  }
  // Count and delay unit of level n only.
  void timing(int n, double count, std::int32_t rate) {
    if (!useLevel(n)) return;
    s_->TrigNumber(n) = LimitedCount(count);
    s_->TrigRate(n) = rate;
  }
  void elseChoice(int n, int elseGo) {
    if (useLevel(n)) s_->TrigIf(n) = elseGo;
  }

  std::int32_t highestLevel() const { return highestLevel_; }
  std::int32_t highestWord() const { return highestWord_; }
  bool fits() const {
    return !belowZero_ && highestLevel_ < TriggerLevels && highestWord_ < TriggerWords;
  }

 private:
  // Notes index i; true when the tables are to be written.
  bool note(std::int32_t& highest, int i) {
    highest = std::max(highest, i);
    if (i < 0) belowZero_ = true;
    return s_ != nullptr;
  }
  bool useWord(int w) { return note(highestWord_, w); }
  bool useLevel(int n) { return note(highestLevel_, n); }

  ProgramState* s_;
  std::int32_t highestLevel_ = -1;
  std::int32_t highestWord_ = -1;
  bool belowZero_ = false;
};

// The field pass: clears bytes 0 to 3 of the word at the running count for
// every field; modes 0 to 3 put each field with a value into its own word,
// modes 4 to 6 set the edges of a level pair per bit. Returns the running
// count at the end: the fields with a value (modes 0 to 3) or their bits.
int fieldPass(const Plan& p, Writer& out) {
  const std::int32_t S = p.start;
  int c = 0;
  for (const Field& field : p.fields) {
    out.resetLowBytes(S + c);
    if (!field.value) continue;
    const int n = field.bits;
    for (int i = 0; i < n; ++i) {
      const bool serial = p.mode >= SerialRising;
      const int bit = serial && p.msbFirst ? n - 1 - i : i;
      const bool one = (*field.value >> bit) & 1U;
      const int matchEdge = one ? 0 : 1;
      switch (p.mode) {
        case SerialRising:
          out.edge(S + 2 * c, 0);
          out.edge(S + 2 * c + 1, matchEdge);
          ++c;
          break;
        case SerialFalling:
          out.edge(S + 2 * c, 1);
          out.edge(S + 2 * c + 1, matchEdge);
          ++c;
          break;
        case I2c:
          out.edge(S + 2 * c + 2, 0);
          out.edge(S + 2 * c + 3, matchEdge);
          ++c;
          break;
        default:
          out.channel(S + c, i, one);
          break;
      }
    }
    if (p.mode < SerialRising) ++c;
  }
  return c;
}

// The levels (and the clock, data and bus-state words) of each mode.
void sequence(const Plan& p, int E, Writer& out) {
  const std::int32_t S = p.start;
  const WidthCounts& t = p.counts;
  switch (p.mode) {
    case Parallel:
      for (int i = 0; i <= E - 2; ++i) {
        out.event(S + 2 * i, S + i, 0, 1);
        out.event(S + 2 * i + 1, S + i + 1, 1, 0);
      }
      break;
    case Timed:
      if (p.compare == Equal) {
        for (int i = 0; i <= E - 2; ++i) {
          out.event(S + 2 * i, S + i, 1, 0);
          out.delay(S + 2 * i + 1, S + i, t.width4, t.rate);
        }
        out.timing(S + 1, t.widthAndHalf4, t.rate);
        if (E != 0) out.event(S + 2 * (E - 1), S + E - 1, 1, 0);
        if (S == 0) out.elseChoice(0, 0);
      } else {
        out.event(S, S, 0, 0);
        out.delay(S + 1, S, t.width3, t.rate);
        out.event(S + 2, S, 1, p.compare == Longer ? 0 : 1);
      }
      break;
    case RisingClock:
    case FallingClock: {
      const int clock = S + E;
      for (int j = 0; j < 3; ++j) out.byte(clock, j, AllDontCare);
      out.byte(clock, 3, QStringLiteral("1XXXXXXX"));
      for (int i = 0; i < E; ++i) {
        out.event(S + 2 * i, clock, 0, p.mode == RisingClock ? 0 : 1);
        out.event(S + 2 * i + 1, S + i, 1, 0);
      }
      break;
    }
    case SerialRising:
    case SerialFalling:
      out.lowByteOnly(S, QStringLiteral("XXXXXXX1"));
      out.lowByteOnly(S + 1, QStringLiteral("XXXXXX1X"));
      for (int j = 0; j < E; ++j) {
        out.event(S + 2 * j, S + 1, 0);
        out.event(S + 2 * j + 1, S, 1);
      }
      break;
    case I2c:
      out.lowByteOnly(S, QStringLiteral("XXXXXX11"));
      out.lowByteOnly(S + 1, QStringLiteral("XXXXXX10"));
      out.lowByteOnly(S + 2, QStringLiteral("XXXXXXX1"));
      out.lowByteOnly(S + 3, QStringLiteral("XXXXXX1X"));
      out.event(S, S, 0, 1);
      out.event(S + 1, S + 1, 1, 0);
      for (int j = 0; j < E; ++j) {
        out.event(S + 2 + 2 * j, S + 3, 0);
        out.event(S + 3 + 2 * j, S + 2, 1);
      }
      break;
    default:
      break;
  }
}

void run(const Plan& p, Writer& out) { sequence(p, fieldPass(p, out), out); }

QString limitMessage(const Plan& p, const Writer& plan) {
  using forms::NumText;
  if (p.start < 0 || p.start >= TriggerLevels) {
    return QStringLiteral("The start level ") + NumText(p.start) +
           QStringLiteral(" is not one of the trigger levels 0 to 511. Nothing was generated.");
  }
  QString needs;
  if (plan.highestLevel() >= TriggerLevels) needs = QStringLiteral("trigger levels up to ") + NumText(plan.highestLevel());
  if (plan.highestWord() >= TriggerWords) {
    if (!needs.isEmpty()) needs += QStringLiteral(" and ");
    needs += QStringLiteral("trigger words up to ") + NumText(plan.highestWord());
  }
  return QStringLiteral("The serial trigger from level ") + NumText(p.start) + QStringLiteral(" needs ") + needs +
         QStringLiteral(", but the trigger has levels and words 0 to 511 only. Nothing was generated; "
                        "choose a lower start level or fewer fields.");
}

}  // namespace

SerialOutcome GenerateSerialTrigger(ProgramState& s, int unit) {
  SerialOutcome outcome;
  if (s.trigserialmode > I2c) return outcome;
  unit = std::clamp(unit, 0, 3);

  Plan p;
  p.start = s.triggroupword;
  p.mode = s.trigserialmode;
  p.msbFirst = s.SerialMsbFirst == 1;
  p.compare = std::min<int>(s.pmodeTrigrate, Shorter);
  double width = s.trigpulseno;
  const bool raise = width < NanosecondFloor && unit == 0;
  if (raise) width = NanosecondFloor;
  p.counts = widthCounts(unit, width);
  const bool hex = s.SerialRadix == 1;
  for (int k = 0; k < SerialFields; ++k) {
    const QString& text = s.trigserialtext(k);
    p.fields[k].value = hex ? HexFieldValue(text) : DecimalFieldValue(text);
    p.fields[k].bits = std::min<int>(s.trigserialbit(k), HighestBit) + 1;
  }

  Writer plan(nullptr);
  run(p, plan);
  outcome.highestLevel = plan.highestLevel();
  outcome.highestWord = plan.highestWord();
  if (!plan.fits()) {
    outcome.message = limitMessage(p, plan);
    return outcome;
  }

  s.WorkWord = p.start;
  if (raise) s.trigpulseno = NanosecondFloor;
  outcome.widthRaised = raise;
  for (int k = 0; k < SerialFields; ++k) s.SerialDontCare(k) = p.fields[k].value ? 0 : 1;
  Writer tables(&s);
  run(p, tables);
  if (p.mode == Timed && p.compare != Equal) {
    for (int k = 1; k < SerialFields; ++k) s.trigserialtext(k).clear();
    outcome.textsEmptied = true;
  }
  outcome.written = true;
  return outcome;
}
