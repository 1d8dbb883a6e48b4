// The memory depth of one acquisition: short or full memory from the
// parameter window's memory list, by channel mode and board class, and the
// range of every timing window's screen, cursor and trigger-delay bars.

#include "display/display.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <algorithm>

namespace {

struct Depth {
  std::int32_t samples;
  std::uint8_t sizeCode;
  const char* text;  // as the toolbar shows it
  std::int32_t pageStep;
};

// Short memory by channel mode, any board.
constexpr Depth ShortMemory[3] = {{8192, 6, "8k", 32}, {16384, 7, "16k", 64}, {32768, 8, "32k", 128}};

// Full memory, by channel mode where the board has modes.
constexpr Depth Full250 = {262144, 11, "256k", 4};
constexpr Depth Full500[3] = {{524288, 13, "512k", 256}, {1048576, 14, "1Mega", 256}, {2097152, 15, "2Mega", 256}};
constexpr Depth Full1G[3] = {{1048576, 14, "1Mega", 1024}, {2097152, 15, "2Mega", 2048}, {4194304, 16, "4Mega", 4096}};
// The older board records 128K samples, what its capture memory holds.
constexpr Depth FullOlder = {131072, 10, "128k", 512};

const Depth& depthFor(int entry, std::uint8_t memCode, std::uint8_t mode) {
  const int m = std::min<int>(mode, 2);
  if (entry == 0) return ShortMemory[m];
  switch (memCode) {
    case BoardClass::Mhz250: return Full250;
    case BoardClass::Mhz500: return Full500[m];
    case BoardClass::Ghz1: return Full1G[m];
    default: return FullOlder;
  }
}

// A stored position beyond the record goes back to its start-up place.
void keepInRecord(std::int32_t& position, std::int32_t reset, std::int32_t recLen) {
  if (position > recLen - 1) position = reset;
}

void fitWindow(ProgramState& s, form1& window, int w, const Depth& depth) {
  keepInRecord(s.CursorPos(w, CursorKind::A), 30, s.RecLen);
  keepInRecord(s.CursorPos(w, CursorKind::B), 90, s.RecLen);
  keepInRecord(s.CursorPos(w, CursorKind::T), 60, s.RecLen);
  keepInRecord(s.CursorPos(w, CursorKind::FirstSample), 0, s.RecLen);
  for (forms::ScrollBar* bar : {window.HScroll1, window.HScroll3, window.HScroll5, window.HScroll6}) {
    bar->setMax(s.RecLen - 1);
    bar->setLargeChange(depth.pageStep);
  }
  window.HScroll7->setLargeChange(10240);
  window.HScroll7->setMin((s.DelayMinBlocks + 100) * s.DelayBlock);
  window.Label6->setCaption(forms::NumText(s.CursorPos(w, CursorKind::A)));
  window.Label7->setCaption(forms::NumText(s.CursorPos(w, CursorKind::B)));
  window.Label8->setCaption(s.TrigDelayOn == 0 ? forms::NumText(s.CursorPos(w, CursorKind::T)) : TriggerDelayText(w));
  // Each write runs the window's own bar handling, which reads the position back.
  window.HScroll3->setValue(s.CursorPos(w, CursorKind::A));
  window.HScroll5->setValue(s.CursorPos(w, CursorKind::B));
  window.HScroll6->setValue(s.CursorPos(w, CursorKind::T));
  window.HScroll1->setValue(s.CursorPos(w, CursorKind::FirstSample));
}

}  // namespace

QString TriggerDelayText(int window) {
  const ProgramState& s = shared();
  const double samples = s.DelayBlock / 2.0 + s.DelayLatency +
                         (s.TimingWin(window)->HScroll7->Max() - s.CursorPos(window, CursorKind::TrigDelay));
  return QStringLiteral("-") + forms::NumText(samples);
}

void ApplyMemoryDepth() {
  ProgramState& s = shared();
  const int entry = forms::Instance<Form2>::get().Combo3(0).ListIndex();
  if (entry < 0) return;
  const RedrawBatch batch;
  s.MemBlock = 1024;
  s.DelayMinBlocks = entry == 0 ? 2 : 512;
  s.Depth = entry == 0 ? 0 : 1;
  const Depth& depth = depthFor(entry, s.MemCode, s.LAPorts(LAPortsIndex::chmode));
  s.MemSize = depth.samples;
  s.MemSizeCode = depth.sizeCode;
  s.RecLen = s.MemSize - 32;
  forms::Instance<Qvd83>::get().Text4->setText(QString::fromLatin1(depth.text));

  const std::int32_t current = s.CurWin;
  for (int w = 0; w <= s.MaxRec; ++w) {
    if (form1* window = s.TimingWin(w)) {
      s.CurWin = w;
      fitWindow(s, *window, w, depth);
    }
  }
  s.CurWin = current;
  ShowCursorTimes();
}
