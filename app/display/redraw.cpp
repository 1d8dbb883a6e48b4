// The redraw road: every change that alters what a timing window shows ends
// in RedrawTimings, which redraws each shown window through
// RefreshTimingView; and the two companions that keep the windows' records
// and trigger cursors consistent with each other.

#include "display/display.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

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

void RefreshTimingView() {}

void SyncTimingCursors() {}

void AssignAutoData() {}
