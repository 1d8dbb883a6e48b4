// The cursors A, B and T in the trace area, and the markers over the screen
// scroll bar: Line2, Line3 and Line4 where the cursors lie in the record,
// Line1 the part of the record on the screen. The markers run along the bar
// with 25 pixels left free at either end.

#include "display/display.h"
#include "display/form1.h"
#include "display/timing_view.h"
#include "state/program_state.h"

#include <array>
#include <cmath>

namespace {

constexpr double MarkerInset = 25;

struct CursorLook {
  forms::Label* form1::*colour;  // the label whose fore colour the cursor takes
  forms::LineShape* form1::*marker;
};
constexpr std::array<CursorLook, 3> Looks{
    {{&form1::Label1, &form1::Line2}, {&form1::Label2, &form1::Line3}, {&form1::Label3, &form1::Line4}}};

// Where sample `position` of the record lies over the screen bar.
double markerX(const ProgramState& s, const form1& window, double position) {
  const forms::ScrollBar& bar = *window.HScroll1;
  const double scale = display::recordScale(s, window);
  return bar.Left() + MarkerInset + (scale > 0 ? position * (bar.Width() - 2 * MarkerInset) / scale : 0);
}

}  // namespace

namespace display {

void drawCursor(int w, int kind, forms::ColorRef colour) {
  ProgramState& s = shared();
  form1& window = *s.TimingWin(w);
  float& zoom = s.ZoomFactor(w);
  if (zoom == 0) zoom = 1;
  const double start = s.CursorPos(w, CursorKind::FirstSample);
  const double position = s.CursorPos(w, kind);
  if (start <= position && position <= start + s.DrawWidth / zoom) {
    const int x = forms::CLng(zoom * (position - start));
    ViewSurface surface(*window.Picture1);
    surface->setLineStyle(LineStyle::Dotted);
    surface->setColor(colour);
    surface->moveTo(x, 0);
    surface->lineTo(x, s.RowTop);
  }
  // While a drag in the trace area is processed the markers stay.
  if (s.Dragging == 1) return;
  forms::LineShape& marker = *(window.*Looks[std::size_t(kind)].marker);
  const double x = markerX(s, window, position);
  marker.setX1(x);
  marker.setX2(x);
}

void eraseCursor(int w, int kind) {
  const ProgramState& s = shared();
  drawCursor(w, kind, s.Scolor(ScolorRole::TimingBackground));
}

}  // namespace display

namespace {

void drawInLabelColour(int w, int kind) {
  const form1& window = *shared().TimingWin(w);
  display::drawCursor(w, kind, (window.*Looks[std::size_t(kind)].colour)->ForeColor());
}

}  // namespace

void DrawCursorA(int window) { drawInLabelColour(window, CursorKind::A); }

void DrawCursorB(int window) { drawInLabelColour(window, CursorKind::B); }

void DrawCursorT(int window) { drawInLabelColour(window, CursorKind::T); }

void DrawScreenMarker(int w) {
  ProgramState& s = shared();
  form1& window = *s.TimingWin(w);
  float& zoom = s.ZoomFactor(w);
  if (zoom == 0) zoom = 1;
  // Trace pixels per unit of the bar's track, and so the visible span
  // measured on the bar: never shorter than 3.
  const double track = window.HScroll1->Width() - 45;
  double perUnit = track > 0 ? zoom * s.RecLen / track : 0;
  if (perUnit == 0) perUnit = s.DrawWidth;
  double length = perUnit > 0 ? std::floor(s.DrawWidth / perUnit) : 0;
  if (length <= 2) length = 3;
  const double x1 = markerX(s, window, s.CursorPos(w, CursorKind::FirstSample));
  window.Line1->setX1(x1);
  window.Line1->setX2(x1 + length);
}
