// The trigger word masks: the 71-column pattern of each trigger word that the
// capture start hands to the driver. Channel c sits in column 70 - c - c div 8;
// the columns between the bytes are separators. A byte whose lowest channel
// the model or channel mode lacks is don't care whatever its text.

#include "setup/setup.h"
#include "state/program_state.h"

namespace {

constexpr int Words = 512;
constexpr int BytesPerWord = 8;
constexpr int Columns = 71;
constexpr std::uint8_t One = 49;
constexpr std::uint8_t Zero = 48;
constexpr std::uint8_t DontCare = 120;

std::uint8_t patternOf(QChar c) {
  if (c == QLatin1Char('1')) return One;
  if (c == QLatin1Char('0')) return Zero;
  return DontCare;
}

}  // namespace

void BuildTrigWordMasks() {
  ProgramState& s = shared();
  for (int w = 0; w < Words; ++w) {
    for (int c = 0; c < Columns; ++c) s.TrigWordMask(c, w) = DontCare;
    // Byte j fills the eight columns from 9 (7 - j), channel 8j + 7 first. Its
    // text stands for exactly those eight channels: a shorter text leaves its
    // low channels don't care, a longer one is cut, so no text moves the
    // columns of another byte.
    for (int j = 0; j < BytesPerWord; ++j) {
      if (s.ChEnable(8 * j) != 1) continue;
      const QString& text = s.TrigWord(BytesPerWord * w + j);
      const int first = 9 * (BytesPerWord - 1 - j);
      for (int i = 0; i < BytesPerWord && i < text.size(); ++i) s.TrigWordMask(first + i, w) = patternOf(text[i]);
    }
  }
}
