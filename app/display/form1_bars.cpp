// The timing window's screen, cursor and trigger-delay bars and the labels
// that jump to a cursor.
//
// Code elsewhere writes these bars too (the zoom, the mouse drags, the
// search), and every write raises the bar's Change. ScrollBusy tells a
// handler who is writing: 0 nobody, so the handler stores the bar's value;
// 55 a cursor bar's own handler, so the echo only redraws; 99 the screen
// position and 33 a mouse drag, whose writer stores the value itself.

#include "display/display.h"
#include "display/form1.h"
#include "display/timing_view.h"
#include "state/program_state.h"

namespace {

constexpr std::uint8_t Idle = 0;
constexpr std::uint8_t CursorStore = 55;
constexpr std::uint8_t ScreenStore = 99;

// Pixels assumed for the trace area where the screen bar limits the view.
constexpr double AssumedTraceWidth = 850;

}  // namespace

void form1::HScroll1_Change() {
  if (!enterHandler()) return;
  ProgramState& s = shared();
  if (s.ScrollBusy != Idle) return;
  s.ScrollBusy = ScreenStore;
  const int w = s.CurWin;
  std::int32_t& start = s.CursorPos(w, CursorKind::FirstSample);
  start = HScroll1->Value();
  s.ZoomFactor(w) = float(display::selectZoomStep(*this));
  if (s.ZoomFactor(w) == 0) s.ZoomFactor(w) = 1;
  const double limit = HScroll1->Max() - AssumedTraceWidth / s.ZoomFactor(w);
  if (start > limit) start = forms::CLng(limit);
  if (start < 0) start = 0;
  HScroll1->setValue(start);
  Label12->setCaption(forms::NumText(start));
  RedrawTimings();
  DrawScreenMarker(s.CurWin);
  s.ScrollBusy = Idle;
}

// A drag of the thumb always moves the view, whatever the guard held.
void form1::HScroll1_Scroll() {
  shared().ScrollBusy = Idle;
  HScroll1_Change();
}

void form1::showMovedCursor(int kind) {
  RedrawTimings();
  const int w = shared().CurWin;
  if (kind == CursorKind::A) DrawCursorA(w);
  else if (kind == CursorKind::B) DrawCursorB(w);
  else DrawCursorT(w);
  ShowCursorTimes();
}

void form1::cursorBarChanged(int kind, forms::ScrollBar& bar, forms::Label& readout) {
  ProgramState& s = shared();
  if (s.ScrollBusy == Idle) {
    s.ScrollBusy = CursorStore;
    const bool delay = &bar == HScroll7;
    const std::int32_t value = bar.Value();
    s.CursorPos(s.CurWin, delay ? CursorKind::TrigDelay : kind) = value;
    readout.setCaption(delay ? "-" + forms::NumText(bar.Max() - value + s.DelayBlock / 2 + s.DelayLatency)
                             : forms::NumText(value));
    if (kind == CursorKind::T) SyncTimingCursors();
    s.ScrollBusy = Idle;
    showMovedCursor(kind);
  } else if (s.ScrollBusy == CursorStore) {
    s.ScrollBusy = Idle;
    showMovedCursor(kind);
  }
}

void form1::HScroll3_Change() {
  if (enterHandler()) cursorBarChanged(CursorKind::A, *HScroll3, *Label6);
}

void form1::HScroll5_Change() {
  if (enterHandler()) cursorBarChanged(CursorKind::B, *HScroll5, *Label7);
}

// A capture that waits for its trigger stops waiting, whoever moved the bar.
void form1::HScroll6_Change() {
  if (!enterHandler()) return;
  shared().ParamChanged = 1;
  cursorBarChanged(CursorKind::T, *HScroll6, *Label8);
}

// The trigger delay, shown as the samples the trigger lies before the record.
void form1::HScroll7_Change() {
  if (!enterHandler()) return;
  shared().ParamChanged = 1;
  cursorBarChanged(CursorKind::T, *HScroll7, *Label8);
}

// ---- Jump labels -------------------------------------------------------------------

void form1::cursorToScreen(forms::ScrollBar& bar, int pixels) {
  const ProgramState& s = shared();
  // With no zoom step selected the offset counts 0 samples: the cursor goes to the screen start.
  const double target =
      s.CursorPos(s.CurWin, CursorKind::FirstSample) + pixels * display::samplesPerPixel(Combo2->ListIndex());
  // The bar's own handler stores the cursor, redraws and shows the read-outs.
  if (target <= bar.Max()) bar.setValue(target);
}

void form1::Label1_Click() {
  if (enterHandler()) cursorToScreen(*HScroll3, 20);
}

void form1::Label2_Click() {
  if (enterHandler()) cursorToScreen(*HScroll5, 200);
}

void form1::Label3_Click() {
  if (enterHandler() && shared().TrigDelayOn == 0) cursorToScreen(*HScroll6, 400);
}

// The zoom object stays in force; the list keeps showing its own entry.
void form1::zoomTo(int object) {
  if (!enterHandler()) return;
  ProgramState& s = shared();
  s.ViewObject(s.CurWin) = std::uint8_t(object);
  ApplyZoom();
}

void form1::Label6_Click() { zoomTo(CursorKind::A); }
void form1::Label7_Click() { zoomTo(CursorKind::B); }
void form1::Label8_Click() { zoomTo(CursorKind::T); }

void form1::Label11_Click() {
  if (!enterHandler()) return;
  ProgramState& s = shared();
  const int w = s.CurWin;
  const std::uint8_t object = s.ViewObject(w);
  s.ViewObject(w) = 3;
  ApplyZoom();
  s.ViewObject(w) = object;
}
