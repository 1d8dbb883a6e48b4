// The fixed arrangement of the timing windows. Every shown window gets the
// same place and size (twips) and the same control positions (pixels of its
// inner area), and its stored positions are pushed back into its controls;
// every window, shown or not, reads its trigger position back.

#include "display/display.h"
#include "display/form1.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

namespace {

// The window's outer frame, twips.
constexpr double WindowWidth = 16200;
constexpr double WindowHeight = 10000;
constexpr double WindowHeightWithState = 12000;
constexpr double FreeWindowTop = 1100;  // below the main window's strip
// The trace picture, pixels.
constexpr double PictureTop = 100;
constexpr double PictureHeight = 450 + 340;
constexpr double StateListHeight = 500;
constexpr double NamePitch = 20;

double rightEdge(const forms::Control& c) { return c.Left() + c.Width(); }

// Caption, scale, and in normal state the window's frame; returns whether the
// frame was set.
bool placeWindow(const ProgramState& s, form1& window, int w, bool stateList) {
  window.setCaption(QStringLiteral("Timing view ") + forms::Str(w + 1));
  window.setScaleMode(forms::ScaleUnit::Pixels);
  if (window.WindowState() != forms::vbNormal) return false;
  window.setLeft(0);
  window.setWidth(WindowWidth);
  window.setTop(s.MonitorMode == 255 ? 0 : FreeWindowTop);
  window.setHeight(stateList ? WindowHeightWithState : WindowHeight);
  return true;
}

void placeControls(form1& window, double extra) {
  const double w = window.HScroll3->Width();
  window.Picture1->setHeight(PictureHeight + extra);
  window.Picture1->setTop(PictureTop);
  const struct {
    forms::Control* control;
    double left;
    double top;
  } fixed[] = {{window.Label1, 0, 0},     {window.Label6, 70, 0},   {window.HScroll3, 0, 15}, {window.Label2, 0, 30},
               {window.Label7, 70, 30},   {window.HScroll5, 0, 45}, {window.Label3, 0, 60},   {window.Label8, 70, 60},
               {window.HScroll6, 0, 75},  {window.HScroll7, 0, 75}, {window.Label13, w, 0},   {window.Label14, w, 30},
               {window.Label15, w, 60},   {window.Combo1, 230, 10}, {window.Combo2, 230, 40}, {window.Label11, w, 86},
               {window.HScroll1, 230, 83}};
  for (const auto& f : fixed) f.control->Move(f.left, f.top);
  window.Label17->Move(rightEdge(*window.Label13), 0);
  window.Label18->Move(rightEdge(*window.Label14), 30);
  window.Label19->Move(rightEdge(*window.Label15), 60);
  window.Label12->Move(rightEdge(*window.Label11), 86);
  window.VScroll1->Move(rightEdge(window.LabelTrig(0)) + 2, PictureTop);
  window.Line1->setY1(97);
  window.Line1->setY2(97);
  for (forms::LineShape* marker : {window.Line2, window.Line3, window.Line4}) {
    marker->setY1(70);
    marker->setY2(86);
  }
}

void placeNameBoxes(const ProgramState& s, form1& window) {
  const int last = std::min(s.MaxCh + 6, form1::Rows - 1);
  for (int k = 0; k <= last; ++k) window.Text1(k).Move(0, window.Picture1->Top() + NamePitch * k);
  for (int k = 8; k <= std::min(s.MaxCh, last); ++k) window.Text1(k).setVisible(true);
}

// The trigger position as the window's bar holds it.
void readTriggerBack(ProgramState& s, form1& window, int w) {
  if (s.TrigDelayOn == 0) {
    s.CursorPos(w, CursorKind::T) = window.HScroll6->Value();
    window.Label8->setCaption(forms::NumText(s.CursorPos(w, CursorKind::T)));
  } else {
    s.CursorPos(w, CursorKind::TrigDelay) = window.HScroll7->Value();
    window.Label8->setCaption(TriggerDelayText(w));
  }
}

}  // namespace

void ShowStoredPositions(form1& window, int w) {
  ProgramState& s = shared();
  const struct {
    int kind;
    forms::ScrollBar* bar;
    forms::Label* label;
  } positions[] = {{CursorKind::A, window.HScroll3, window.Label6},
                   {CursorKind::B, window.HScroll5, window.Label7},
                   {CursorKind::T, window.HScroll6, window.Label8},
                   {CursorKind::FirstSample, window.HScroll1, window.Label12}};
  for (const auto& p : positions) {
    std::int32_t& position = s.CursorPos(w, p.kind);
    if (p.bar->Max() < position) position = p.bar->Max();
  }
  for (const auto& p : positions) p.bar->setValue(s.CursorPos(w, p.kind));
  for (const auto& p : positions) p.label->setCaption(forms::NumText(s.CursorPos(w, p.kind)));
  window.VScroll1->setValue(s.CursorPos(w, CursorKind::FirstRow));
  window.VScroll2->setValue(s.CursorPos(w, CursorKind::RowsShown));
  SelectListed(*window.Combo1, s.ViewObject(w));
  SelectListed(*window.Combo2, s.Zoom(w));
}

void ArrangeTimingView(int window) {
  ProgramState& s = shared();
  s.CurWin = window;
  ApplyColors();
  s.Updating = 33;
  const Qvd83& main = forms::Instance<Qvd83>::get();
  const bool stateList = main.munsTATEview->Checked();
  // A window that is not in normal state keeps the extra height of the last one that was.
  double extra = 0;
  for (s.CurWin = 0; s.CurWin <= s.MaxRec; ++s.CurWin) {
    const int w = s.CurWin;
    form1* timing = s.TimingWin(w);
    if (!timing) continue;
    if (main.munTiming(w).Checked()) {
      if (placeWindow(s, *timing, w, stateList)) {
        extra = stateList ? StateListHeight : 0;
        timing->Picture1->setLeft(timing->HScroll3->Width());
        timing->Picture1->setWidth(timing->ScaleWidth() - timing->Picture1->Left());
      }
      placeControls(*timing, extra);
      ShowStoredPositions(*timing, w);
      placeNameBoxes(s, *timing);
    }
    readTriggerBack(s, *timing, w);
  }
  LayoutChannelLabels();
  s.CurWin = window;
  s.Updating = 0;
}
