// The start-up: MDIForm_Load fills the shared state with its defaults,
// detects the board, asks for the model, decides the number of capture
// records, dimensions the capture memory, creates the timing windows, puts a
// demonstration pattern into record 0, sets up the model, reads the default
// settings file and brings every view up to date. "&Reset" runs it again on
// the live program, so every step also describes a Reset.
//
// The record count, the capture memory and the timing windows change
// together, after the model dialog has closed (the dialog is modal, and the
// timers, "go" and "&Reset" wait for the end of the start-up); the windows of
// an earlier start-up are deleted; menu items that depend on the model or the
// record count are shown or enabled again when the next start-up needs them.

#include "display/color.h"
#include "display/display.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "setup/setup.h"
#include "setup/trig.h"
#include "shell/mdi_sdi.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "state/program_state.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using forms::Str;

bool isFullClass(std::uint8_t memCode) {
  return memCode == BoardClass::Mhz250 || memCode == BoardClass::Mhz500 || memCode == BoardClass::Ghz1;
}

// The program folder becomes the current directory and AppPath.
void enterProgramFolder(ProgramState& s) {
  s.AppPath = ProgramFolder();
  QDir::setCurrent(s.AppPath);
}

void dimensionCaptureMemory(ProgramState& s) {
  try {
    s.CapBuf.dimension(s.MemCode, s.MaxRec);
  } catch (const CaptureMemoryExhausted& e) {
    constexpr int ErrOutOfMemory = 7;
    std::fprintf(stderr, "O7090: %s\n", e.what());
    forms::MsgBox(forms::errorMessage(forms::RuntimeError(ErrOutOfMemory)), forms::vbCritical | forms::vbOKOnly);
    EndProgram(1);
  }
}

}  // namespace

void Qvd83::MDIForm_Load() {
  struct Running {
    explicit Running(bool& flag) : flag(flag) { flag = true; }
    ~Running() { flag = false; }
    bool& flag;
  } running(startupRunning_);

  ProgramState& s = shared();
  s.Updating = 33;
  s.ModelOpt = 2;
  FillFixedTables(s);
  showTriggerWordZero();
  enterProgramFolder(s);
  s.LAPorts(LAPortsIndex::Board2Present) = Board2Answered;
  s.DelayBlock = 512;
  DetectBoard();

  const std::int32_t maxRec = askModel();
  if (s.MemCode == BoardClass::None) {
    // The dialog was closed by its frame in demo mode: the 1 GHz board alone.
    s.LAPorts(LAPortsIndex::Board2Type) = 0;
    s.MemCode = s.MemCodeArr(0) = BoardClass::Ghz1;
    s.LAPorts(LAPortsIndex::Board2Present) = Board2Answered;
  }
  // From here on nothing lets the window system run until the windows are
  // made, so no handler sees the new record count with the old windows.
  s.MaxRec = maxRec;
  fitMenusToModel();
  FillBoardDefaults(s);
  dimensionCaptureMemory(s);
  Show();
  const QString records = Str(s.MaxRec + 1);
  data2timing->setCaption("Data1-" + records + " to timing by &point");
  data2timingbyauto->setCaption("Data1-" + records + " to timing by &auto");
  GetWinVersion();
  s.WhiteColor = forms::RGB(255, 255, 255);
  for (int w = 0; w < 10; ++w) munTiming(w).setVisible(w <= s.MaxRec);
  for (int w = 0; w <= s.MaxRec; ++w) s.TimingShown(w) = munTiming(w).Checked() ? "True" : "False";

  createTimingWindows();
  initialiseTimingWindows();
  BuildTrigWordMasks();
  s.CurWin = 0;
  s.MemSizeCode = 12;
  s.ClearBeforeDraw = 1;
  for (int i = 0; i <= 10; ++i) {
    s.ZeroOffset(i) = 128;
    s.ScaleCode(i) = 6;
  }
  for (int i = 36; i <= 39; ++i) s.Trans(i) = 1;
  s.ScrollBusy = 0;
  s.TrigWd1A = s.TrigWd2A = s.TrigWd3A = s.TrigWd4A = 110;
  s.v_tshd(0) = s.v_tshd(1) = 18;
  Form2& form2 = forms::Instance<Form2>::get();
  form2.VScroll2(0).setValue(18);
  form2.VScroll2(1).setValue(18);
  VScroll5->setMax(27);
  form2.Combo1(2).setListIndex(5);
  VScroll5->setValue(5);
  VScroll1->setValue(form2.VScroll2(0).Value());

  setTimingWindowDefaults();
  takeDesignColors();
  SetChannelEnable();
  setParameterDefaults();
  Color& color = forms::Instance<Color>::get();
  for (int i = 0; i < Color::PaletteSize; ++i) s.UserColor(i) = color.CommandColor(i).BackColor();
  s.Scolor(ScolorRole::TimingBackground) = color.ColorSys(ScolorRole::TimingBackground).BackColor();
  sbStatusBar->setVisible(mnuViewStatusBar->Checked());
  Timer2->setEnabled(false);
  Timer2->setInterval(30000);
  Timer2->setEnabled(true);
  WriteDemoPattern(s);
  SetupModel();

  s.Updating = 33;
  s.FileName = DefaultSettingName;
  LoadSettingFile(s.FileName);
  applyChannelModeRates();
  SetTimingMenuCaptions();
  ArrangeTimingView(0);
  showTimingWindows();
  bringViewsUpToDate();
  startTimers();
  s.Updating = 0;
  s.CurWin = 0;
}

// The text of AND/OR and the four bytes of trigger word 0 in the toolbar and
// the parameter window; the trigger window's delay units over its word lists.
void Qvd83::showTriggerWordZero() {
  ProgramState& s = shared();
  Text7->setText("AND");
  trig& trigger = forms::Instance<trig>::get();
  for (int i = 0; i < trig::LevelRows; ++i) trigger.Combo6(i).Move(trigger.Combo2(i).Left(), trigger.Combo2(i).Top());
  Form2& form2 = forms::Instance<Form2>::get();
  for (int i = 0; i < 4; ++i) {
    form2.Text2(i).setText(s.TrigWord(i));
    Text6(i).setText(s.TrigWord(i));
  }
}

// Shows the model dialog with the memory of the computer and waits until it
// is closed; the highest record index the memory and the user allow.
std::int32_t Qvd83::askModel() {
  ProgramState& s = shared();
  MDI_SDI& dialog = forms::Instance<MDI_SDI>::get();
  const MemoryStatus memory = ::host().memoryStatus();
  dialog.Label1->setCaption("System memory size is " + forms::Format(memory.totalBytes / 1024, "###,###,###") + "KB");
  dialog.Label4->setCaption("Available memory  is " + forms::Format(100.0 - memory.loadPercent, "###,###,###") + "%");
  const std::int32_t offered = RecordRule(memory);
  dialog.Label2->setCaption("");
  dialog.Label3->setCaption(
      "Open 2 sets timing."
      "  it can open more timing by increasing memory and choosed checked in following.");
  dialog.Check2->setCaption(" Open " + Str(offered + 1) + " timings when it has enough available memory.");
  s.FormDone.clear();
  // The wait: OK hides the dialog, its close box unloads it; either way the
  // dialog object, and so its check box, lives on until it is read here.
  dialog.Show(true);
  const std::int32_t maxRec = dialog.Check2->Value() == 1 ? offered : 1;
  forms::Instance<MDI_SDI>::unload();
  return maxRec;
}

// The print items of windows 0 to MaxRec and the LVDS clock item.
void Qvd83::fitMenusToModel() {
  ProgramState& s = shared();
  for (int item = 2; item <= 11; ++item) mnuPrintOut(item).setVisible(item <= s.MaxRec + 2);
  const bool lvds = s.LAPorts(LAPortsIndex::Board2Present) != Board2Answered;
  mnurising(3).setVisible(lvds);
  forms::Instance<Form2>::get().Combo2->setList(4, lvds ? "LVDS0" : "");
}

// A new set of timing windows 0 to max(3, MaxRec), children of the main
// window or free windows as the model dialog chose; the earlier set goes.
void Qvd83::createTimingWindows() {
  ProgramState& s = shared();
  s.Updating = 33;
  const bool hadFreeWindows = !timingWindows_.empty() && !timingWindows_.front()->mdiParent();
  for (std::unique_ptr<form1>& old : timingWindows_) {
    // Deleted without events: its close must not untick its Timing item.
    if (old->inUse()) forms::disposeLater(std::move(old));
  }
  timingWindows_.clear();
  s.TimingWin.fill(nullptr);

  const bool children = s.MonitorMode == 255;
  const int last = std::max(3, s.MaxRec);
  for (int w = 0; w <= last; ++w) {
    timingWindows_.push_back(std::make_unique<form1>(children ? this : nullptr));
    s.TimingWin(w) = timingWindows_.back().get();
  }
  if (children) {
    s.TimingWin(0)->setTop(0);
    if (hadFreeWindows) setWindowState(forms::vbMaximized);  // out of the strip of the free-window start-up
  } else {
    // The main window becomes a strip at the top left of the screen.
    setWindowState(forms::vbNormal);
    Move(0, 0, 14000, 1100);
  }
  for (forms::MenuItem* item : {windowCascade, windowTileHorizontal, windowTileVertical, windowArrangeIcons}) {
    item->setEnabled(children);
  }
  forms::Instance<form1>::unload();
}

// Windows 0 to MaxRec: level tool tips, caption, index and record; windows
// above MaxRec stay as made.
void Qvd83::initialiseTimingWindows() {
  ProgramState& s = shared();
  for (int w = 0; w <= s.MaxRec; ++w) {
    form1& window = *s.TimingWin(w);
    window.HScroll7->setVisible(false);
    for (int i = 0; i <= s.MaxCh + 6 && i < form1::Rows; ++i) {
      window.LabelV1(i).setToolTipText("Cursor A D" + Str(i));
      window.LabelV2(i).setToolTipText("Cursor B D" + Str(i));
      window.LabelTrig(i).setToolTipText("Trigger cursor D" + Str(i));
    }
  }
  s.MemSize = 8192;
  for (int w = 0; w <= s.MaxRec; ++w) {
    form1& window = *s.TimingWin(w);
    s.CursorPos(w, CursorKind::TrigDelay) = 80000;
    window.setCaption("Timing view " + Str(w + 1));
    window.Hide();
    window.setTag(QString::number(w));
    s.WinRec(w) = 0;
    s.CapTime(w) = 0;
  }
}

// Windows 0 to MaxRec: zoom, scroll ranges, cursors and the row colours,
// which also seed Scolor and the colour dialog's row roles.
void Qvd83::setTimingWindowDefaults() {
  ProgramState& s = shared();
  const int colouredRows = isFullClass(s.MemCode) ? 70 : 28;
  form1& first = *s.TimingWin(0);
  Color& color = forms::Instance<Color>::get();
  for (int w = 0; w <= s.MaxRec; ++w) {
    s.CurWin = w;
    form1& window = *s.TimingWin(w);
    s.Zoom(w) = 5;
    window.Combo2->setListIndex(5);
    window.VScroll1->setMax(s.MaxCh);
    window.VScroll2->setMax(69);
    window.HScroll3->setValue(80);
    window.HScroll5->setValue(560);
    window.HScroll6->setValue(320);
    window.HScroll1->setValue(0);
    window.VScroll1->setValue(0);
    window.VScroll2->setValue(69);
    s.CursorPos(w, CursorKind::RowsShown) = 69;
    const std::array<std::pair<int, forms::ScrollBar*>, 4> positions{{{CursorKind::A, window.HScroll3},
                                                                      {CursorKind::B, window.HScroll5},
                                                                      {CursorKind::T, window.HScroll6},
                                                                      {CursorKind::FirstSample, window.HScroll1}}};
    for (const auto& [kind, bar] : positions) s.CursorPos(w, kind) = bar->Value();
    window.Label6->setCaption(forms::NumText(s.CursorPos(w, CursorKind::A)));
    window.Label7->setCaption(forms::NumText(s.CursorPos(w, CursorKind::B)));
    window.Label8->setCaption(forms::NumText(s.CursorPos(w, CursorKind::T)));
    window.Label12->setCaption(forms::NumText(s.CursorPos(w, CursorKind::FirstSample)));
    s.CursorPos(w, CursorKind::FirstRow) = window.VScroll1->Value();
    s.CursorPos(w, CursorKind::RowsShown) = window.VScroll2->Value();
    first.Combo1->setListIndex(2);
    s.ViewObject(0) = s.ViewObject(w) = 2;
    for (int i = 0; i < colouredRows; ++i) {
      const forms::ColorRef rowColor = window.Text1(i).ForeColor();
      s.Scolor(ScolorRole::FirstRow + i) = rowColor;
      window.LabelV1(i).setForeColor(window.Label1->ForeColor());
      window.LabelV2(i).setForeColor(window.Label2->ForeColor());
      window.LabelTrig(i).setForeColor(window.Label3->ForeColor());
      color.ColorSys(ScolorRole::FirstRow + i).setForeColor(rowColor);
    }
  }
}

// The screen, cursor and timing background colours of window 0's design.
void Qvd83::takeDesignColors() {
  ProgramState& s = shared();
  s.CurWin = 0;
  form1& first = *s.TimingWin(0);
  Color& color = forms::Instance<Color>::get();
  s.Scolor(ScolorRole::ScreenBackground) = first.BackColor();
  const std::array<std::pair<int, forms::Label*>, 3> cursors{{{ScolorRole::CursorA, first.Label1},
                                                              {ScolorRole::CursorB, first.Label2},
                                                              {ScolorRole::TriggerBar, first.Label3}}};
  for (const auto& [role, label] : cursors) {
    s.Scolor(role) = label->ForeColor();
    color.ColorSys(role).setForeColor(label->ForeColor());
  }
  color.ColorSys(ScolorRole::TimingBackground).setBackColor(first.Picture1->BackColor());
}

void Qvd83::setParameterDefaults() {
  ProgramState& s = shared();
  s.Updating = 33;
  Form2& form2 = forms::Instance<Form2>::get();
  form2.Combo3(0).setListIndex(0);
  form2.Combo4->setListIndex(2);
  VScroll3->setValue(2);
  form2.Combo2->setListIndex(0);
  form2.Combo8->setListIndex(0);
  s.LVDSMODE = 0;
  s.LAPorts(LAPortsIndex::LvdsInput) = 0;
  s.TrigSlop(s.TrigCh) = 0;
  form2.Combo6->setListIndex(0);
  s.TrigDelayOn = 0;
}

// The channel mode the settings file brought: the settings reader's call of
// the mode change does nothing while the start-up holds Updating, so the
// enables, the rate entries (with RateMap) and the memory list follow it here.
void Qvd83::applyChannelModeRates() { ApplyStartupChannelMode(); }

void Qvd83::showTimingWindows() {
  ProgramState& s = shared();
  for (int w = 0; w <= s.MaxRec; ++w) {
    form1& window = *s.TimingWin(w);
    const int zoom = window.Combo2->ListIndex();
    s.ZoomFactor(w) = zoom < 0 ? 0.f : window.Combo2->ItemData(zoom) / 1000.f;
    if (munTiming(w).Checked()) window.Show();
  }
}

void Qvd83::bringViewsUpToDate() {
  ProgramState& s = shared();
  s.CurWin = 0;
  s.Persist = timingpersistence->Checked() ? 1 : 0;
  ApplyColors();
  ApplySampleRate();
  ShowThresholdSliders();
  ShowTriggerMode();
  ShowThresholdVolts(0);
  ShowThresholdVolts(1);
  SetMagnifyScale();
  ShowCursorTimes();
  RedrawTimings();
  ApplyMemoryDepth();
}

void Qvd83::startTimers() {
  Timer1->setInterval(3000);
  Timer1->setEnabled(true);
  Timer2->setEnabled(true);
  Timer3->setEnabled(true);
}
