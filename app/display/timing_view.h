#pragma once
// What the procedures of the timing display share: the walk over the rows a
// view shows, the zoom step of a window, positions kept inside the record
// before they reach a library, and the drawing surface of the window being
// redrawn.

#include "display/surface.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class form1;
struct ProgramState;

namespace display {

// ---- Rows ----------------------------------------------------------------------

/// A display row that a view shows, with its row code (0-29 a group,
/// 30 + c channel c).
struct ShownRow {
  int row;
  std::uint8_t code;
  bool isGroup() const { return code < 30; }
  int channel() const { return code - 30; }
};

/// The rows view `view` shows in `window`, in drawing order: from
/// VScroll1's value to VScroll1 + VScroll2, never beyond MaxCh + 6, each one
/// not hidden (ChDisplay 0) and enabled (a group row always, a channel row
/// when its channel is one of the 64 and ChEnable says so). The traces, the
/// name boxes, the level labels and the name-box handler all walk the rows
/// by this rule, so slot k of the row controls labels the k-th drawn trace.
/// At most 70 rows.
std::vector<ShownRow> shownRows(const ProgramState& s, const form1& window, int view);

/// Height in pixels of a row of height code `code`: 18 to 38.
constexpr int rowHeight(int code) { return (code + 4) * 4 + 2; }

// ---- Zoom ----------------------------------------------------------------------

/// The zoom step selected in the window's zoom list, entry 0 when none is.
int zoomIndex(const form1& window);

/// Selects entry 0 of the zoom list when none is selected (its Click runs,
/// as a selection by code does), then gives the pixels per sample of the
/// selected step.
double selectZoomStep(form1& window);

/// Pixels per sample of zoom step `index`, from the list's item data.
double stepFactor(const form1& window, int index);

/// Samples per pixel of zoom step `index` (1/50 to 200); 0 outside the list.
double samplesPerPixel(int index);

/// A stored zoom factor wherever it divides: 0 counts as 1.
inline double factorOrOne(float factor) { return factor == 0 ? 1.0 : double(factor); }

// ---- Positions -----------------------------------------------------------------

/// `position` kept inside the record before it reaches a library: 0 to the
/// last sample in use (RecLen - 1), or while no memory depth has been set
/// (RecLen 0), to the last sample the record holds in the channel mode.
std::int32_t recordPosition(const ProgramState& s, std::int32_t position);

/// RecLen where a scale divides by it: while it is 0, the width of the
/// window's screen bar, without writing RecLen.
double recordScale(const ProgramState& s, const form1& window);

// ---- State listing -------------------------------------------------------------

/// The text of group `group` on line `line` of the state listing, from the
/// state-list results of the last statedraw: HEX, DEC, ASC, BIN or the
/// group's mnemonic table, as its StateBase says.
QByteArray stateValueText(const ProgramState& s, int group, int line);

// ---- Drawing -------------------------------------------------------------------

/// Draws cursor `kind` (CursorKind A, B or T) of window `window` as a
/// dotted line in `colour` when it lies on the screen and, unless a drag
/// in the trace area is being processed, puts its marker over the screen
/// bar. DrawCursorA, B and T draw in their label's fore colour.
void drawCursor(int window, int kind, forms::ColorRef colour);
/// Draws cursor `kind` in the timing background Scolor(542), which erases it.
void eraseCursor(int window, int kind);

/// The surface of a window's trace picture for one piece of drawing.
/// RefreshTimingView keeps one open over the whole redraw of a window, so
/// the traces, the listing and the cursors reach the screen in one repaint;
/// a procedure that draws outside a redraw (a cursor moved by a scroll bar
/// or the mouse) opens its own.
class ViewSurface {
 public:
  explicit ViewSurface(forms::PictureBox& picture);
  ~ViewSurface();
  ViewSurface(const ViewSurface&) = delete;
  ViewSurface& operator=(const ViewSurface&) = delete;

  Surface& operator*() const { return *surface_; }
  Surface* operator->() const { return surface_; }

 private:
  std::optional<Surface> own_;
  Surface* surface_ = nullptr;
  bool registered_ = false;
};

}  // namespace display
