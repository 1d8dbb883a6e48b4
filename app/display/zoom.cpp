// Zoom: the zoom step and zoom object of a timing window. The zoom list's
// item data is 1000 times the pixels per sample; the zoom object says what
// the zoom keeps in view: cursor A, B or T 300 pixels into the screen, or the
// screen itself, which brings the three cursors 20, 200 and 400 pixels into it.

#include "display/display.h"
#include "display/form1.h"
#include "display/timing_view.h"
#include "state/program_state.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint8_t Idle = 0;
constexpr std::uint8_t ScreenStore = 99;
constexpr int CursorOffset = 300;
constexpr int ScreenObject = 3;

}  // namespace

void SetMagnifyScale() {
  ProgramState& s = shared();
  s.Zoom(s.CurWin) = std::uint8_t(display::zoomIndex(*s.TimingWin(s.CurWin)));
}

void ApplyZoom() {
  ProgramState& s = shared();
  const int w = s.CurWin;
  form1& window = *s.TimingWin(w);
  std::int32_t& start = s.CursorPos(w, CursorKind::FirstSample);

  const double factor = display::selectZoomStep(window);
  SetMagnifyScale();
  s.ZoomFactor(w) = float(factor);
  if (s.ZoomFactor(w) == 0) s.ZoomFactor(w) = 1;
  // The screen may not begin later than one visible span before the bar's end.
  const double latest = window.HScroll1->Max() - s.DrawWidth / s.ZoomFactor(w);
  if (start > latest) start = forms::CLng(latest);
  if (start <= 0) start = 0;
  s.ScrollBusy = ScreenStore;
  window.HScroll1->setValue(start);
  window.Label12->setCaption(forms::NumText(start));
  ShowCursorTimes();

  const double perPixel = display::samplesPerPixel(window.Combo2->ListIndex());
  const int object = s.ViewObject(w);
  if (object <= CursorKind::T) {
    start = forms::CLng(s.CursorPos(w, object) - CursorOffset * perPixel);
  } else if (object == ScreenObject) {
    // Each bar's own handler stores its cursor and redraws.
    struct Target {
      forms::ScrollBar* bar;
      int pixels;
    };
    const std::array<Target, 3> targets{{{window.HScroll3, 20}, {window.HScroll5, 200}, {window.HScroll6, 400}}};
    for (const Target& t : targets) {
      s.ScrollBusy = Idle;
      const double position = start + t.pixels * perPixel;
      const bool delayMode = t.bar == window.HScroll6 && s.TrigDelayOn != 0;
      if (position <= t.bar->Max() && !delayMode) t.bar->setValue(position);
    }
  }
  if (start <= 0) start = 0;
  window.Label12->setCaption(forms::NumText(start));
  // A start beyond the bar puts the bar at its end; the drawing starts at start.
  window.HScroll1->setValue(std::min(start, window.HScroll1->Max()));
  RedrawTimings();
  s.ScrollBusy = Idle;
}
