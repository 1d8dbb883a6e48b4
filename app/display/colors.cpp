// Applying the colour table Scolor to the parameter and timing windows: the
// control colours only; the traces are drawn in their colours by the drawing.

#include "display/display.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

namespace {

// A control that takes the screen background keeps a text colour that can
// be read on it.
void onScreenBackground(forms::Control& c, forms::ColorRef screen) {
  c.setBackColor(screen);
  c.setForeColor(forms::LegibleOn(screen, c.ForeColor()));
}

void colorParameterWindow(forms::ColorRef screen) {
  Form2& form2 = forms::Instance<Form2>::get();
  form2.setBackColor(screen);
  // "Source", "Mode" and "Lvds" and the threshold sliders keep their own colours.
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &form2.Label1(0), &form2.Label1(1), form2.Label2, form2.Label5, form2.Label6, form2.Label32, form2.Label34,
           form2.Label35, &form2.Combo1(0), &form2.Combo1(1), &form2.Combo1(2), form2.Combo2, &form2.Combo3(0),
           form2.Combo4, form2.Combo5, form2.Combo6, form2.Combo7, form2.Combo8}) {
    onScreenBackground(*c, screen);
  }
  for (int i = 0; i < 4; ++i) onScreenBackground(form2.Text2(i), screen);
}

void colorTimingWindow(const ProgramState& s, form1& window) {
  const forms::ColorRef screen = s.Scolor(ScolorRole::ScreenBackground);
  const forms::ColorRef timing = s.Scolor(ScolorRole::TimingBackground);
  window.setBackColor(screen);
  onScreenBackground(*window.Combo2, screen);
  // The cursor labels take their cursor's colour below.
  for (forms::Label* label : {window.Label1, window.Label2, window.Label3, window.Label6, window.Label7, window.Label8}) {
    label->setBackColor(screen);
  }
  for (forms::Label* label : {window.Label11, window.Label12, window.Label13, window.Label14, window.Label15,
                              window.Label17, window.Label18, window.Label19}) {
    onScreenBackground(*label, screen);
  }
  const int last = std::min(s.MaxCh + 6, form1::Rows - 1);
  for (int k = 0; k <= last; ++k) {
    window.LabelV1(k).setBackColor(timing);
    window.LabelV2(k).setBackColor(timing);
    window.LabelTrig(k).setBackColor(timing);
    window.Text1(k).setBackColor(timing);
    window.Text1(k).setForeColor(s.Scolor(ScolorRole::FirstRow + k));
  }
  // The cursor drawing takes its colours from these labels.
  const struct {
    int role;
    forms::Label* caption;
    forms::Label* position;
    forms::LineShape* marker;
  } cursors[] = {{ScolorRole::CursorA, window.Label1, window.Label6, window.Line2},
                 {ScolorRole::CursorB, window.Label2, window.Label7, window.Line3},
                 {ScolorRole::TriggerBar, window.Label3, window.Label8, window.Line4}};
  for (const auto& c : cursors) {
    c.caption->setForeColor(s.Scolor(c.role));
    c.position->setForeColor(s.Scolor(c.role));
    c.marker->setBorderColor(s.Scolor(c.role));
  }
  for (int k = 0; k <= last; ++k) {
    window.LabelV1(k).setForeColor(window.Label1->ForeColor());
    window.LabelV2(k).setForeColor(window.Label2->ForeColor());
    window.LabelTrig(k).setForeColor(window.Label3->ForeColor());
  }
  window.Picture1->setBackColor(timing);
}

}  // namespace

void ApplyColors() {
  ProgramState& s = shared();
  s.Updating = 33;
  const std::int32_t current = s.CurWin;
  const Qvd83& main = forms::Instance<Qvd83>::get();
  for (s.CurWin = 0; s.CurWin <= s.MaxRec; ++s.CurWin) {
    form1* window = s.TimingWin(s.CurWin);
    if (!window || !main.munTiming(s.CurWin).Checked()) continue;
    colorTimingWindow(s, *window);
    colorParameterWindow(s.Scolor(ScolorRole::ScreenBackground));
  }
  s.CurWin = current;
  s.Updating = 0;
}
