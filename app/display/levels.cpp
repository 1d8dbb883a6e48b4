// The channel levels beside the rows of a timing window: the level of each
// shown row's channel under the trigger cursor, cursor A and cursor B, and a
// copy of the levels of the first 70 display rows at each of the three,
// which the search offers as patterns.

#include "display/display.h"
#include "display/form1.h"
#include "display/timing_view.h"
#include "shell/binding.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <algorithm>
#include <array>

namespace {

struct Stage {
  int kind;
  Table<std::uint8_t, 69> ProgramState::*copy;
  forms::ControlArray<forms::Label> form1::*labels;
};
constexpr std::array<Stage, 3> Stages{{{CursorKind::T, &ProgramState::TrigBarData, &form1::LabelTrig},
                                       {CursorKind::A, &ProgramState::CursorAData, &form1::LabelV1},
                                       {CursorKind::B, &ProgramState::CursorBData, &form1::LabelV2}}};

}  // namespace

void ShowVbarData() {
  ProgramState& s = shared();
  const int w = s.CurWin;
  const int r = s.WinRec(w);
  form1& window = *s.TimingWin(w);
  const bool shown = forms::Instance<Qvd83>::get().munTiming(w).Checked();
  const std::vector<display::ShownRow> rows = display::shownRows(s, window, w);
  static std::array<std::uint8_t, 70> spare{};  // the library's tenth argument, never read
  for (const Stage& stage : Stages) {
    s.StartPos = display::recordPosition(s, s.CursorPos(w, stage.kind)) + s.Adjaddr(0, r);
    out7090::GetVbarData(s.ChOrder.ptr(0, w), s.MemCodeArr.data(), s.LAPorts.data(), s.CapBuf.plane(0, r),
                         s.CapBuf.plane(1, r), s.CapBuf.plane(2, r), s.CapBuf.plane(3, r), s.StartPos,
                         s.VbarData.data(), spare.data());
    Table<std::uint8_t, 69>& copy = s.*stage.copy;
    std::copy_n(s.VbarData.data(), copy.size(), copy.data());
    if (!shown) continue;
    forms::ControlArray<forms::Label>& labels = window.*stage.labels;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      labels(int(j)).setCaption(QString::number(s.VbarData(rows[j].row)));
    }
  }
}
