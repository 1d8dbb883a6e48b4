// The mouse on a timing window. In the trace area the left button grabs the
// cursor A, B or T it is pressed near and drags it, or else pans the view;
// over the screen bar it grabs a cursor's marker or the screen segment and
// drags it along the whole record. The right button opens the parameter
// window. One drag at a time for all windows: the drag state is shared.
//
// The mouse handlers work whatever Updating holds. While a move is
// processed ScrollBusy is 33, so the bar writes made here only move the
// bars; the handlers store the positions themselves.

#include "display/display.h"
#include "display/form1.h"
#include "display/timing_view.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <algorithm>
#include <array>

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr std::uint8_t DragStep = 33;
constexpr std::uint8_t Pan = 3;
constexpr std::uint8_t ScreenSegment = 3;
constexpr std::uint8_t Nothing = 99;
constexpr int GrabReach = 5;    // pixels either side of a cursor line, exclusive
constexpr int MarkerReach = 3;  // the same around a marker over the screen bar
constexpr double AssumedTraceWidth = 850;
// Pixels of the screen bar's width that its track lacks, for the screen
// segment and for a cursor marker.
constexpr int SegmentMargin = 58;
constexpr int MarkerMargin = 48;

// What belongs to cursor k (A, B, T): its bar, its read-out, its marker.
struct CursorControls {
  forms::ScrollBar* form1::*bar;
  forms::Label* form1::*readout;
  forms::LineShape* form1::*marker;
};
constexpr std::array<CursorControls, 3> Cursors{{{&form1::HScroll3, &form1::Label6, &form1::Line2},
                                                 {&form1::HScroll5, &form1::Label7, &form1::Line3},
                                                 {&form1::HScroll6, &form1::Label8, &form1::Line4}}};

void drawCursorOf(int window, int kind) {
  if (kind == CursorKind::A) DrawCursorA(window);
  else if (kind == CursorKind::B) DrawCursorB(window);
  else DrawCursorT(window);
}

// The parameter window on top, also from a window that is no timing window.
void openParameterWindow() {
  Qvd83& main = forms::Instance<Qvd83>::get();
  main.Parameter_window->setChecked(true);
  main.Parameter_window1(0);
}

}  // namespace

// ---- Trace area ------------------------------------------------------------------

void form1::Picture1_MouseDown(int button, int, float x, float) {
  if (button & RightButton) {
    openParameterWindow();
    return;
  }
  if (button != LeftButton || !enterHandler(false)) return;
  ProgramState& s = shared();
  const int w = s.CurWin;
  const double z = display::stepFactor(*this, display::zoomIndex(*this));
  for (int k : {CursorKind::A, CursorKind::B, CursorKind::T}) {
    const int column =
        forms::CLng(z * (double(s.CursorPos(w, k)) - s.CursorPos(w, CursorKind::FirstSample)));
    if (column - GrabReach < x && x < column + GrabReach) {
      if (k == CursorKind::T && s.TrigDelayOn == 1) break;  // the trigger delay is no cursor to drag
      s.PicDrag = std::uint8_t(k);
      return;
    }
  }
  s.PicDrag = Pan;
  s.PanX = forms::CLng(x);
}

void form1::Picture1_MouseMove(int button, int, float x, float) {
  if (button != LeftButton || !enterHandler(false)) return;
  ProgramState& s = shared();
  const int w = s.CurWin;
  s.Dragging = 1;
  ++s.DragMoves;
  const double z = display::selectZoomStep(*this);
  s.ScrollBusy = DragStep;
  x = std::max(x, 0.f);
  std::int32_t& start = s.CursorPos(w, CursorKind::FirstSample);
  if (s.PicDrag == Pan) {
    // In the child window the traces follow the pointer; in the free window
    // the view does.
    const double moved = isChild() ? s.PanX - x : x - s.PanX;
    const double limit = HScroll1->Max() - AssumedTraceWidth / display::factorOrOne(s.ZoomFactor(w));
    std::int32_t first = forms::CLng(start + moved / z);
    if (first > limit) first = forms::CLng(limit);
    start = std::max(first, 0);
    HScroll1->setValue(start);
    Label12->setCaption(forms::NumText(start));
    s.PanX = forms::CLng(x);
    s.Dragging = 0;
    RedrawTimings();
  } else if (s.PicDrag < Cursors.size()) {
    const int k = s.PicDrag;
    forms::ScrollBar& bar = *(this->*Cursors[k].bar);
    // Redrawn only every 21st move; in between the cursor alone moves.
    RedrawTimings();
    display::eraseCursor(w, k);
    const std::int32_t position = std::min(forms::CLng(start + x / z), bar.Max());
    s.CursorPos(w, k) = position;
    bar.setValue(position);
    (this->*Cursors[k].readout)->setCaption(forms::NumText(position));
    if (k == CursorKind::T) SyncTimingCursors();
    drawCursorOf(w, k);
  }
  ShowCursorTimes();
  s.ScrollBusy = 0;
  s.Dragging = 0;
  s.Updating = 0;
}

void form1::Picture1_MouseUp(int, int, float, float) {
  ProgramState& s = shared();
  s.PanX = 0;
  RedrawTimings();
  s.DragMoves = 0;
}

// ---- Markers over the screen bar -------------------------------------------------

void form1::Form_MouseDown(int button, int, float x, float y) {
  if (button & RightButton) {
    openParameterWindow();
    return;
  }
  if (button != LeftButton || !enterHandler(false)) return;
  ProgramState& s = shared();
  // The last hit wins: the screen over T over B over A.
  s.BarDrag = Nothing;
  for (int k : {CursorKind::A, CursorKind::B, CursorKind::T}) {
    const forms::LineShape& m = *(this->*Cursors[k].marker);
    if (m.X1() - MarkerReach < x && x < m.X1() + MarkerReach && m.Y1() < y && y < m.Y2()) s.BarDrag = std::uint8_t(k);
  }
  if (Line1->X1() <= x && x <= Line1->X2() && Line1->Y1() - MarkerReach < y && y < Line1->Y2() + MarkerReach) {
    s.BarDrag = ScreenSegment;
  }
  if (s.BarDrag == CursorKind::T && s.TrigDelayOn == 1) s.BarDrag = Nothing;
  s.BarX = forms::CLng(x);
  s.BarY = forms::CLng(y);
}

void form1::Form_MouseMove(int button, int, float x, float) {
  if (button != LeftButton || !enterHandler(false)) return;
  ProgramState& s = shared();
  const int w = s.CurWin;
  s.ScrollBusy = DragStep;
  std::int32_t& start = s.CursorPos(w, CursorKind::FirstSample);
  start = std::max(start, 0);
  const int kind = s.BarDrag;
  // The samples one pixel of bar travel stands for; a bar too narrow for a
  // track has none, and the move is ignored.
  const double track = HScroll1->Width() - (kind == ScreenSegment ? SegmentMargin : MarkerMargin);
  if (kind > ScreenSegment || track <= 0) {
    s.ScrollBusy = 0;
    return;
  }
  const double r = HScroll1->Max() / track;
  const double d = s.BarX - std::max(x, 0.f);
  std::int32_t& moved = s.CursorPos(w, kind);
  if (kind == ScreenSegment) {
    s.ZoomFactor(w) = float(display::stepFactor(*this, display::zoomIndex(*this)));
    const double limit = HScroll1->Max() - s.DrawWidth / display::factorOrOne(s.ZoomFactor(w));
    start = forms::CLng(start - d * r);
    if (start > limit) start = forms::CLng(limit);
    start = std::max(start, 0);
    HScroll1->setValue(start);
    Label12->setCaption(forms::NumText(start));
  } else {
    for (int k : {CursorKind::A, CursorKind::B, CursorKind::T}) display::eraseCursor(w, k);
    moved = forms::CLng(moved - d * r);
  }
  moved = std::max(moved, 0);
  RedrawTimings();
  s.BarX = forms::CLng(Line1->X1());
  if (kind != ScreenSegment) {
    forms::ScrollBar& bar = *(this->*Cursors[kind].bar);
    moved = std::min(moved, bar.Max());
    bar.setValue(moved);
    (this->*Cursors[kind].readout)->setCaption(forms::NumText(moved));
    drawCursorOf(w, kind);
    s.BarX = forms::CLng((this->*Cursors[kind].marker)->X1());
    if (kind == CursorKind::T) {
      SyncTimingCursors();
      RedrawTimings();
    }
  }
  ShowCursorTimes();
  s.ScrollBusy = 0;
}
