#pragma once
// The shared procedures of the timing display. They take their inputs from
// the shared state (state/program_state.h), work on the timing window whose
// index is in CurWin unless they take a window index, reach the windows
// through TimingWin and their controls by name, and report no failure of
// their own. Procedures that loop over the windows use CurWin as their loop
// variable and restore it; those that rebuild views leave Updating at 0.

#include <QString>

#include <cstdint>

namespace forms {
class Label;
}
class form1;

// ---- Redraw and record rotation (redraw.cpp, draw_view.cpp) ---------------

// Redraws every window 0 to MaxRec whose Timing-menu item is ticked, each as
// the current window through RefreshTimingView; restores CurWin and leaves
// Updating at 0.
void RedrawTimings();
// Redraws window CurWin: caption, trace area, cursors and screen marker.
void RefreshTimingView();
// Copies the current window's trigger-cursor and trigger-delay bars, its
// trigger label and their positions to every window, only while the Timing
// menu links the windows by point and trigger-delay mode is on.
void SyncTimingCursors();
// Hands the records to the windows in rotation while the Timing menu's
// automatic assignment is ticked.
void AssignAutoData();
// Draws window CurWin's traces, state listing and level bars into Picture1.
void DrawTimingView();

// Holds back RedrawTimings while one is open, for procedures whose many
// control writes would each redraw every shown window: a call then only
// leaves Updating at 0, as a redraw does, and when the outermost batch
// closes the windows are redrawn once if any call came in (Updating is kept
// as the closing code left it). Batches nest (redraw_batch.cpp).
class RedrawBatch {
 public:
  RedrawBatch();
  ~RedrawBatch() noexcept(false);
  RedrawBatch(const RedrawBatch&) = delete;
  RedrawBatch& operator=(const RedrawBatch&) = delete;

  // Called by RedrawTimings on entry: true while a batch holds the redraw back.
  static bool defer();
  // Redraws that ran since the program started (held-back calls not counted).
  static std::uint64_t redrawsRun();
};

// ---- Cursors and markers (cursors.cpp) ---------------------------------------

void DrawCursorA(int window);
void DrawCursorB(int window);
void DrawCursorT(int window);
// Places the screen marker Line1 over the screen scroll bar.
void DrawScreenMarker(int window);

// ---- Zoom (zoom.cpp) -----------------------------------------------------------

// Applies window CurWin's zoom step and zoom object.
void ApplyZoom();
// Stores window CurWin's zoom index and its samples per division and pixel.
void SetMagnifyScale();

// ---- Read-outs (readouts.cpp) ----------------------------------------------------

// Rewrites the A-B, A-T and B-T read-outs of every window 0 to MaxRec.
void ShowCursorTimes();
// Writes the difference of two sample positions into `label` as a time, a
// sample count or a frequency, as the View menu chooses.
void ShowTimeDelta(std::int32_t from, std::int32_t to, forms::Label& label);
// The time `samples` last at the current sample rate ("###.###" and a unit).
QString FormatTime(double samples);

// ---- Rows, levels, layout, colours, menus, views -------------------------------

// Row labels and name boxes of every open window (row_labels.cpp).
void LayoutChannelLabels();
// The channel levels at the cursors of window CurWin (levels.cpp).
void ShowVbarData();
// Lays out every shown timing window; `window` stays the current one (layout.cpp).
void ArrangeTimingView(int window);
// Pushes window w's stored cursor, first-sample and row positions into its
// bars and read-outs (a position beyond its bar's end is lowered to it) and
// selects its stored view and zoom entries (layout.cpp).
void ShowStoredPositions(form1& window, int w);
// Applies Scolor to the parameter window and every shown timing window (colors.cpp).
void ApplyColors();
// Captions of the Timing menu (the record each window shows) and of the
// parameter window's rows; the records themselves stay (menus.cpp).
void SetTimingMenuCaptions();
// Window w shows record w while "Data1-10 to timing by &point" is ticked,
// record 0 otherwise (the rotation of "by &auto" hands out records at the
// next capture): for a settings read that changes the assignment items
// (menus.cpp).
void AssignRecordsToWindows();
// Puts the stored view settings into the windows and lists, then redraws (view_settings.cpp).
void ApplyViewSetting();
