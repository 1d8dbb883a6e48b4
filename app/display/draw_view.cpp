// Drawing one timing window: every shown row of its view as a trace (one
// call of the row renderer per row), the state listing under the traces
// while the View menu asks for it, and last the levels at the cursors.

#include "display/display.h"
#include "display/form1.h"
#include "display/timing_view.h"
#include "shell/binding.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Work tables the row renderer and the state list take; they need no content.
std::array<std::int32_t, 2049> workWords{};
std::array<std::uint8_t, 2049> workBytes{};

constexpr int TopOfFirstRow = -5;
constexpr int BelowLastRow = 18;  // the cursor lines end this far below the last row
constexpr int ColumnsBeforeEnd = 100;

// The plane whose bits carry channel c: in mode 1 a group of 16 channels
// runs through two planes, in mode 2 one of 8 through four; board 2 starts
// at plane 4.
int planeOf(int channel, int mode) {
  const int board = channel / 32 * 4;
  switch (mode) {
    case 1: return board + channel / 8 % 2 * 2;
    case 2: return board;
    default: return channel / 8;
  }
}

// The 30 lines of the state listing from RowTop down: the header with the
// groups' names, then per line the position and the value of each shown
// column, in character columns of the picture's font (column 1 at x 0).
void drawStateListing(ProgramState& s, form1& window, display::Surface& surface, int w, int r) {
  constexpr int PositionColumn = 5;
  constexpr int FirstValueColumn = 17;
  constexpr int ListedColumns = 21;
  constexpr int Lines = 30;
  constexpr int LinePitch = 20;

  surface.setColor(s.WhiteColor);
  const double charWidth = QFontMetricsF(window.Picture1->widget()->font()).averageCharWidth();
  const auto print = [&](int column, int y, const QByteArray& text) {
    surface.textOut(forms::CLng((column - 1) * charWidth), y, std::string_view(text.constData(), text.size()));
  };
  print(PositionColumn, s.RowTop, "Position");

  // The listing's bar and its buttons A, B, T stand beside it.
  window.ScrollBar1->setMax(window.HScroll1->Max());
  window.ScrollBar1->setLargeChange(window.HScroll1->LargeChange());
  double top = window.Picture1->Top() + s.RowTop;
  window.ScrollBar1->Move(0, top);
  top += window.ScrollBar1->Height();
  for (forms::CommandButton* button : {window.Command3, window.Command2, window.Command1}) {
    button->Move(0, top);
    top += button->Height();
  }

  s.StateColX(0) = FirstValueColumn;
  for (int k = 0; k < ListedColumns; ++k) {
    s.StateColX(k + 1) = s.StateColX(k);
    if (s.StateColDisplay(w, k) != 0) continue;
    const int g = s.StateColGroup(w, k);
    const bool wideBinary = s.StateBase(g) == 3 && s.StateMsb(g) > 8;
    s.StateColX(k + 1) += wideBinary ? s.StateMsb(g) + 12 : 14;
    print(s.StateColX(k), s.RowTop, s.StateName(g).toLatin1());
  }

  const std::int32_t listed = window.ScrollBar1->Value();
  out7090::statedraw(&s.MemCode, display::recordPosition(s, listed) + s.Adjaddr(0, r), workWords.data(),
                     workBytes.data(), s.UserWordBits.data(), s.StateSym.data(), s.StateColDisplay.ptr(w, 0),
                     s.StateBase.data(), s.StateMsb.data(), s.StateCh.data(), s.StateVal.data(), s.StateBits.data(),
                     s.CapBuf.plane(0, r), s.CapBuf.plane(1, r), s.CapBuf.plane(2, r), s.MemCodeArr.data(),
                     s.LAPorts.data());
  for (int n = 0; n < Lines; ++n) {
    const int y = s.RowTop + LinePitch * (n + 1);
    print(PositionColumn, y, forms::Str(listed + n).toLatin1());
    for (int k = 0; k < ListedColumns; ++k) {
      if (s.StateColDisplay(w, k) == 0) print(s.StateColX(k), y, display::stateValueText(s, s.StateColGroup(w, k), n));
    }
  }
}

}  // namespace

void DrawTimingView() {
  ProgramState& s = shared();
  const int w = s.CurWin;
  const int r = s.WinRec(w);
  form1& window = *s.TimingWin(w);

  s.DrawWidth = forms::CLng(window.ScaleWidth() - window.Picture1->Left() - 2);
  float& zoom = s.ZoomFactor(w);
  if (zoom == 0) zoom = 1;
  // The trace area ends 100 columns before the end of the memory.
  const std::int32_t columns =
      forms::CLng((double(s.MemSize) - window.HScroll1->Value()) * zoom - ColumnsBeforeEnd);
  s.DrawCols = std::max(std::min({columns, s.DrawWidth, std::int32_t(SHRT_MAX)}), 1);

  display::ViewSurface surface(*window.Picture1);
  if (s.ClearBeforeDraw != 0 && s.Persist == 0) surface->clear();
  surface->setLineStyle(display::LineStyle::Solid);
  s.Adjaddr(3, r) = 0;
  s.StartPos = display::recordPosition(s, s.CursorPos(w, CursorKind::FirstSample)) + s.Adjaddr(0, r);
  s.RowTop = TopOfFirstRow;

  const int mode = s.LAPorts(LAPortsIndex::chmode);
  for (const display::ShownRow& row : display::shownRows(s, window, w)) {
    // The colour follows the display row, not the channel.
    const forms::ColorRef colour = s.Scolor(ScolorRole::FirstRow + row.row);
    surface->setColor(colour);
    const int plane = row.isGroup() ? 0 : planeOf(row.channel(), mode);
    const auto bit = std::uint8_t(row.isGroup() ? 0 : row.channel() % 8);
    const std::uint8_t height = s.TrackHeight(w, row.row);
    out7090::DrawLa(surface->native(), s.CapBuf.plane(plane, r), s.StartPos, bit, s.Zoom(w), s.Adjaddr.ptr(0, r),
                    std::int8_t(height), std::uint32_t(colour), std::int16_t(s.DrawCols), std::int16_t(s.RowTop),
                    s.RateCode, &s.MemCode, workWords.data(), workBytes.data(), s.UserWordBits.data(),
                    s.StateSym.data(), s.StateColDisplay.ptr(w, 0), s.StateBase.data(), s.StateMsb.data(),
                    s.StateCh.data(), s.StateVal.data(), s.StateBits.data(), s.ChOrder.ptr(row.row, w),
                    s.UserMnemonicText.data(), s.CapBuf.plane(0, r), s.CapBuf.plane(1, r), s.CapBuf.plane(2, r),
                    s.MemCodeArr.data(), s.LAPorts.data());
    s.RowTop += display::rowHeight(height);
  }
  s.RowTop += BelowLastRow;

  if (forms::Instance<Qvd83>::get().munsTATEview->Checked()) drawStateListing(s, window, *surface, w, r);
  ShowVbarData();
}
