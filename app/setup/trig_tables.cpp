// The trigger window's work on the trigger tables: the count rule, the field
// readers, the group editor's word conversion, the level limit and "Clear
// trigger".

#include "setup/trig_tables.h"

#include "forms/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int BytesPerWord = 8;
constexpr int Channels = 64;
constexpr int Groups = 30;
constexpr int BusFields = 4;
constexpr int HighestGroupBit = 31;
constexpr int EightBits = 7;  // trigserialbit of an 8-bit field
const QString AllDontCare = QStringLiteral("XXXXXXXX");

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

}  // namespace

// Rounding comes before the limit, so 2.5 gives 2, while 0.4 rounds to 0 and is then raised to 1.
std::int32_t LimitedCount(double value) { return std::clamp(forms::CLng(value), std::int32_t{1}, MaxTriggerCount); }

std::int32_t TriggerCount(const QString& text) { return LimitedCount(forms::Val(text)); }

std::optional<std::uint32_t> HexFieldValue(const QString& text) {
  std::uint64_t value = 0;
  for (const QChar c : text) {
    if (isBlank(c)) continue;
    const int digit = hexDigit(c);
    if (digit < 0) break;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // Checking after each digit keeps the 64-bit sum from overflowing however long the text is;
    // leading zeros never trip it, since they leave the value at 0.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  // A zero result is ambiguous: "0" is a real value, while "G" or an empty text yielded no digits.
  // Only zero needs the whole text to be numeric, so "1G" still gives 1 but "0G" gives none.
  if (value == 0 && !forms::IsNumeric(text)) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> DecimalFieldValue(const QString& text, bool unsignedToo) {
  const std::int64_t highest =
      unsignedToo ? std::numeric_limits<std::uint32_t>::max() : std::numeric_limits<std::int32_t>::max();
  const std::optional<std::int64_t> value = forms::WholeNumber(text, std::numeric_limits<std::int32_t>::min(), highest);
  if (!value) return std::nullopt;
  // The conversion wraps modulo 2^32, so -1 becomes 4294967295, the same bits that text gives with
  // unsignedToo.
  return static_cast<std::uint32_t>(*value);
}

void SetWordChannel(ProgramState& s, int word, int channel, bool one) {
  if (channel < 0 || channel >= Channels) return;
  QString& byte = s.TrigWord(word * BytesPerWord + channel / BytesPerWord);
  if (byte.size() < BytesPerWord) byte = byte.leftJustified(BytesPerWord, QLatin1Char('X'));
  // The leftmost character is the byte's highest channel. Channel 10 of word 2 lies in byte 2 * 8
  // + 1 = 17, at index 7 - 2 = 5.
  byte[BytesPerWord - 1 - channel % BytesPerWord] = one ? QLatin1Char('1') : QLatin1Char('0');
}

// Where two fields' groups share a channel, the later field overwrites the earlier one.
void Group2Word(ProgramState& s) {
  const std::int32_t w = s.WorkWord;
  if (w < 0 || w >= TriggerWords) return;
  const std::uint8_t radix = s.GroupRadix(w);
  if (radix > 1) return;
  for (int k = 0; k < BusFields; ++k) {
    const int g = s.GroupSel(k, w);
    if (g >= Groups) continue;
    const QString& text = s.GroupText(k, w);
    const std::optional<std::uint32_t> value = radix == 0 ? HexFieldValue(text) : DecimalFieldValue(text);
    if (!value) continue;
    // The cap keeps the shift below 32, the width of the value; a larger shift would be undefined.
    const int msb = std::min(s.StateMsb(g), HighestGroupBit);
    // With msb 3, the value 5 puts "1" on the channels of bits 0 and 2 and "0" on those of bits 1
    // and 3. Value bits above msb are dropped.
    for (int b = 0; b <= msb; ++b) SetWordChannel(s, w, s.StateCh(b, g), (*value >> b) & 1U);
  }
}

std::optional<QString> CutUnsupportedLevels(ProgramState& s) {
  const std::uint8_t option = s.LAPorts(LAPortsIndex::TrigLevelOpt);
  if (option != 1 && option != 2) return std::nullopt;
  const int first = option == 1 ? 8 : 2;
  bool cut = false;
  for (int n = first; n < TriggerLevels; ++n) {
    // Levels that are already empty don't count as cut, so a second call returns no message.
    if (s.trigseq(n) == 0 && s.TrigIf(n) == 0) continue;
    s.trigseq(n) = 0;
    s.TrigIf(n) = 0;
    cut = true;
  }
  if (!cut) return std::nullopt;
  return option == 1 ? QStringLiteral("Hardware only support 8 trigger levels.")
                     : QStringLiteral("Hardware only support 2 trigger levels.");
}

void ClearTriggerTables(ProgramState& s) {
  s.trigserialmode = 0;
  for (int w = 0; w < TriggerWords; ++w) {
    for (int j = 0; j < 4; ++j) s.TrigWord(w * BytesPerWord + j) = AllDontCare;
  }
  for (int n = 0; n < TriggerLevels; ++n) {
    s.TrigMode(n) = 0;
    s.TrigEdge(n) = 0;
    s.trigseq(n) = 0;
    s.TrigNumber(n) = 1;
    s.TrigIf(n) = 0;
  }
  // This has to follow the loop, which clears every level. 0 means no word, so word 0 is stored as
  // 1.
  s.trigseq(0) = 1;
  for (int k = 0; k < SerialFields; ++k) {
    s.trigserialtext(k).clear();
    s.trigserialbit(k) = EightBits;
  }
  s.trigserialword = 0;
  s.triggroupword = 0;
}
