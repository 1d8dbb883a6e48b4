// The main window's View and Timing menus: which timing windows are shown,
// which record each shows, the state listing, the read-out unit, the clock
// source, the bars, the colour dialog and the parameter window; and the
// captions of the Timing menu and of the parameter window's rows. The check
// marks are program state: the handlers set them and the procedures read
// them.

#include "display/color.h"
#include "display/display.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "state/program_state.h"

#include <array>

namespace {

using forms::Str;

// "Timing", the window number, " <--data" and the record the window shows
// while the windows have records of their own; else " <--data1" (record 0).
QString timingCaption(int w, bool ownRecords) {
  const QString head = QStringLiteral("Timing") + Str(w + 1);
  return ownRecords ? head + QStringLiteral(" <--data") + Str(shared().WinRec(w) + 1)
                    : head + QStringLiteral(" <--data1");
}

// Window w shows its own record, or every window record 0.
void assignRecord(Qvd83& main, int w, bool ownRecords) {
  shared().WinRec(w) = ownRecords ? w : 0;
  main.munTiming(w).setCaption(timingCaption(w, ownRecords));
}

bool ownRecords(const Qvd83& main) { return main.data2timing->Checked() || main.data2timingbyauto->Checked(); }

void toggle(forms::MenuItem& item) { item.setChecked(!item.Checked()); }

// The three read-out unit items: the clicked one is inverted and the other
// two take the opposite of its new state.
void chooseReadoutUnit(Qvd83& main, forms::MenuItem& clicked) {
  toggle(clicked);
  for (forms::MenuItem* item : {main.displaytime, main.displaysample, main.displayFrequency}) {
    if (item != &clicked) item->setChecked(!clicked.Checked());
  }
  ShowCursorTimes();
}

}  // namespace

void SetTimingMenuCaptions() {
  Form2& form2 = forms::Instance<Form2>::get();
  form2.Label2->setCaption("Memory");
  form2.Label32->setCaption("Voltage");
  form2.Label34->setCaption("Trig Word");
  form2.Label35->setCaption("Acquire");
  form2.Label6->setCaption("Delay");
  form2.Label4->setCaption("Mode");
  // Captions only: the records the windows show (those of the rotation too)
  // stay as the assignment items and the acquisition run gave them.
  Qvd83& main = forms::Instance<Qvd83>::get();
  const bool own = ownRecords(main);
  for (int w = 0; w <= shared().MaxRec; ++w) main.munTiming(w).setCaption(timingCaption(w, own));
}

void AssignRecordsToWindows() {
  ProgramState& s = shared();
  const bool byPoint = forms::Instance<Qvd83>::get().data2timing->Checked();
  for (int w = 0; w <= s.MaxRec; ++w) s.WinRec(w) = byPoint ? w : 0;
}

void Qvd83::connectViewHandlers() {
  Parameter_window->Click = [this] { Parameter_window_Click(); };
  munTiming.Click = [this](int index) { munTiming_Click(index); };
  munsTATEview->Click = [this] { munsTATEview_Click(); };
  timingpersistence->Click = [this] { timingpersistence_Click(); };
  refreshscreen->Click = [this] { refreshscreen_Click(); };
  displaytime->Click = [this] { displaytime_Click(); };
  displaysample->Click = [this] { displaysample_Click(); };
  displayFrequency->Click = [this] { displayFrequency_Click(); };
  mnuInternal.Click = [this](int index) { mnuInternal_Click(index); };
  mnurising.Click = [this](int index) { mnurising_Click(index); };
  data2timing->Click = [this] { data2timing_Click(); };
  data2timingbyauto->Click = [this] { data2timingbyauto_Click(); };
  viewtoolbar->Click = [this] { viewtoolbar_Click(); };
  mnuViewStatusBar->Click = [this] { mnuViewStatusBar_Click(); };
  viewcolorname->Click = [this] { viewcolorname_Click(); };
}

// ---- Parameter window ---------------------------------------------------------

void Qvd83::Parameter_window_Click() {
  toggle(*Parameter_window);
  Parameter_window1(1);
}

void Qvd83::Parameter_window1(int) {
  Form2& form2 = forms::Instance<Form2>::get();
  if (!Parameter_window->Checked()) {
    form2.Hide();
    return;
  }
  SetupModel();
  ApplyViewSetting();
  SetFormPos(form2, 500, 30, TopMostOn);
  form2.Show();
  form2.Label6->setVisible(false);
  form2.Combo6->setVisible(false);
}

// ---- Timing windows and the state listing --------------------------------------

void Qvd83::munTiming_Click(int index) {
  ProgramState& s = shared();
  const RedrawBatch batch;
  s.Updating = 33;
  forms::MenuItem& item = munTiming(index);
  toggle(item);
  form1& window = *s.TimingWin(index);
  window.setVisible(item.Checked());
  const auto identify = [&] {
    window.setCaption(QStringLiteral("Timing view ") + Str(index + 1));
    window.setTag(QString::number(index));
  };
  identify();
  s.CurWin = index;
  if (item.Checked()) {
    window.VScroll1->setMax(s.MaxCh + 6);
    window.VScroll2->setMax(69);
    window.HScroll7->setVisible(false);
    s.CursorPos(index, CursorKind::TrigDelay) = 80000;
    identify();
    s.WinRec(index) = 0;
    s.CapTime(index) = 0;
    for (int n = 0; n < form1::Rows; ++n) {
      window.LabelV1(n).setForeColor(s.Scolor(ScolorRole::CursorA));
      window.LabelV2(n).setForeColor(s.Scolor(ScolorRole::CursorB));
      window.LabelTrig(n).setForeColor(s.Scolor(ScolorRole::TriggerBar));
    }
    window.Label1->setForeColor(s.Scolor(ScolorRole::CursorA));
    window.Label2->setForeColor(s.Scolor(ScolorRole::CursorB));
    window.Label3->setForeColor(s.Scolor(ScolorRole::TriggerBar));
    ArrangeTimingView(s.CurWin);
    ApplyMemoryDepth();
    SetMagnifyScale();
    ShowCursorTimes();
    window.Show();
  }
  RedrawTimings();
  s.Updating = 0;
  for (int w = 0; w <= s.MaxRec; ++w) s.TimingShown(w) = munTiming(w).Checked() ? "True" : "False";
  const bool own = ownRecords(*this);
  for (int w = 0; w <= s.MaxRec; ++w) {
    if (munTiming(w).Checked()) assignRecord(*this, w, own);
  }
  Arrange(forms::vbTileHorizontal);
}

void Qvd83::munsTATEview_Click() {
  ProgramState& s = shared();
  const RedrawBatch batch;
  toggle(*munsTATEview);
  const bool listing = munsTATEview->Checked();
  for (int w = 0; w <= s.MaxRec; ++w) {
    form1* window = s.TimingWin(w);
    if (!window) continue;
    window->setWindowState(forms::vbNormal);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             window->ScrollBar1, window->VScroll2, window->Command1, window->Command2, window->Command3}) {
      c->setVisible(listing);
    }
    if (munTiming(w).Checked()) {
      if (listing) {
        window->setHeight(15000);
        window->VScroll1->setValue(s.MaxCh - 8);
        window->VScroll2->setValue(8);
      } else {
        window->VScroll2->setValue(69);
        window->setHeight(10000);
      }
    }
  }
  for (int w = 0; w <= s.MaxRec; ++w) {
    if (form1* window = s.TimingWin(w)) window->Picture1->setHeight(listing ? 1100 : 600);
  }
  RedrawTimings();
}

void Qvd83::timingpersistence_Click() {
  toggle(*timingpersistence);
  shared().Persist = timingpersistence->Checked() ? 255 : 0;
}

void Qvd83::refreshscreen_Click() {
  ProgramState& s = shared();
  if (form1* window = s.TimingWin(s.CurWin)) window->Picture1->Cls();
  RedrawTimings();
}

// ---- Read-out unit, clock source, record assignment ----------------------------

void Qvd83::displaytime_Click() { chooseReadoutUnit(*this, *displaytime); }
void Qvd83::displaysample_Click() { chooseReadoutUnit(*this, *displaysample); }
void Qvd83::displayFrequency_Click() { chooseReadoutUnit(*this, *displayFrequency); }

// "&External" only opens its submenu.
void Qvd83::mnuInternal_Click(int index) {
  if (index != 0) return;
  ProgramState& s = shared();
  mnuInternal(0).setChecked(true);
  s.ClockSource = 0;
  for (int i = 0; i < 4; ++i) mnurising(i).setChecked(false);
  ApplySampleRate();
  s.ParamChanged = 1;
}

void Qvd83::mnurising_Click(int index) {
  static constexpr std::array<std::uint8_t, 4> Sources{1, 2, 6, 8};
  ProgramState& s = shared();
  for (int i = 0; i < 4; ++i) mnurising(i).setChecked(i == index);
  mnuInternal(0).setChecked(false);
  s.ClockSource = Sources.at(index);
  s.ParamChanged = 1;
}

void Qvd83::data2timing_Click() {
  ProgramState& s = shared();
  toggle(*data2timing);
  if (data2timing->Checked()) data2timingbyauto->setChecked(false);
  const bool own = ownRecords(*this);
  for (int w = 0; w <= s.MaxRec; ++w) assignRecord(*this, w, own);
  SyncTimingCursors();
  RedrawTimings();
}

void Qvd83::data2timingbyauto_Click() {
  ProgramState& s = shared();
  if (data2timingbyauto->Checked()) s.NextRec = 0;  // the rotation starts again
  toggle(*data2timingbyauto);
  if (data2timingbyauto->Checked()) data2timing->setChecked(false);
  const bool own = ownRecords(*this);
  for (int w = 0; w <= s.MaxRec; ++w) assignRecord(*this, w, own);
  if (data2timingbyauto->Checked()) {
    // The newest capture goes to the last window: its item names data 1.
    for (int w = 0; w <= s.MaxRec; ++w) {
      const QString mark = w == s.MaxRec ? QStringLiteral("<----") : QStringLiteral("^");
      munTiming(w).setCaption(QStringLiteral("Timing") + Str(w + 1) + QStringLiteral(" <--data") +
                              Str(s.MaxRec + 1 - w) + mark);
      s.WinRec(w) = 0;
    }
  }
  SyncTimingCursors();
  RedrawTimings();
}

// ---- Bars and colours -----------------------------------------------------------

void Qvd83::viewtoolbar_Click() {
  toggle(*viewtoolbar);
  Toolbar1->setVisible(viewtoolbar->Checked());
}

void Qvd83::mnuViewStatusBar_Click() {
  toggle(*mnuViewStatusBar);
  sbStatusBar->setVisible(mnuViewStatusBar->Checked());
}

void Qvd83::viewcolorname_Click() {
  Color& color = forms::Instance<Color>::get();
  color.ColorInitial();
  SetTopMost(color, 50, 50, TopMostOn);
  color.Show();
}
