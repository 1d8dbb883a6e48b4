// The redraw road: every change that alters what a timing window shows ends
// in RedrawTimings, which redraws each shown window through
// RefreshTimingView; and the two companions that keep the windows' records
// and trigger cursors consistent with each other.

#include "display/display.h"
#include "display/form1.h"
#include "display/timing_view.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

namespace {

// The part of a caption the redraw keeps: "timing view  0 " is 15 long.
constexpr int KeptCaption = 15;
// While a drag is processed a window is redrawn only after this many moves.
constexpr int DragMovesPerRedraw = 20;

}  // namespace

void RedrawTimings() {
  if (RedrawBatch::defer()) return;
  ProgramState& s = shared();
  s.Updating = 33;
  const std::int32_t current = s.CurWin;
  const std::int32_t last = s.MaxRec;  // taken once: a redraw does not change the windows in use
  const Qvd83& main = forms::Instance<Qvd83>::get();
  for (s.CurWin = 0; s.CurWin <= last; ++s.CurWin) {
    if (main.munTiming(s.CurWin).Checked()) RefreshTimingView();
  }
  s.CurWin = current;
  s.Updating = 0;  // also when a caller had set it
}

void RefreshTimingView() {
  ProgramState& s = shared();
  if (s.Dragging != 0 && !(s.Dragging == 1 && s.DragMoves > DragMovesPerRedraw)) return;
  const int w = s.CurWin;
  form1& window = *s.TimingWin(w);
  const Qvd83& main = forms::Instance<Qvd83>::get();
  // With neither assignment ticked every window shows record 0.
  const bool assigned = main.data2timing->Checked() || main.data2timingbyauto->Checked();
  const std::int32_t capTime = s.CapTime(assigned ? s.WinRec(w) : 0);
  window.setCaption(window.Caption().left(KeptCaption) + "   time of last data=" + forms::Str(capTime) + "ms");
  s.DrawWidth = forms::CLng(window.ScaleWidth() - window.Picture1->Left() - 2);
  {
    // The traces, the listing and the cursors reach the screen in one repaint.
    display::ViewSurface surface(*window.Picture1);
    DrawTimingView();
    DrawCursorA(w);
    DrawCursorB(w);
    DrawCursorT(w);
  }
  DrawScreenMarker(w);
  s.DragMoves = 0;
}

// With the windows linked by point in trigger-delay mode, moving the trigger
// delay (or the trigger cursor) in one window moves it in all: the bars, the
// trigger label and the positions they stand for. Otherwise every window
// keeps its own trigger cursor.
void SyncTimingCursors() {
  ProgramState& s = shared();
  s.Updating = 33;
  if (forms::Instance<Qvd83>::get().data2timing->Checked() && s.TrigDelayOn != 0) {
    const int current = s.CurWin;
    const form1& from = *s.TimingWin(current);
    const std::int32_t trigger = from.HScroll6->Value();
    const std::int32_t delay = from.HScroll7->Value();
    const QString caption = from.Label8->Caption();
    const std::int32_t triggerPosition = s.CursorPos(current, CursorKind::T);
    const std::int32_t delayPosition = s.CursorPos(current, CursorKind::TrigDelay);
    for (int w = 0; w <= s.MaxRec; ++w) {
      form1* window = s.TimingWin(w);
      if (!window) continue;
      window->HScroll6->setValue(trigger);
      window->HScroll7->setValue(delay);
      window->Label8->setCaption(caption);
      s.CursorPos(w, CursorKind::T) = triggerPosition;
      s.CursorPos(w, CursorKind::TrigDelay) = delayPosition;
    }
  }
  s.Updating = 0;
}

// Window MaxRec shows the record the next capture fills, the windows below it
// the records captured before, the oldest in window 0.
void AssignAutoData() {
  ProgramState& s = shared();
  if (!forms::Instance<Qvd83>::get().data2timingbyauto->Checked()) return;
  std::int32_t n = s.NextRec >= s.MaxRec ? -1 : s.NextRec;
  for (int w = 0; w <= s.MaxRec; ++w) {
    s.WinRec(w) = n + 1;
    if (++n >= s.MaxRec) n = -1;
  }
}
