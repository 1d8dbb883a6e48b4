/*
 * Builds the main window's menus and toolbar in code, connects their events to member functions,
 * and ends, resets or redraws the program. The constructor creates the controls first and connects
 * them last; the start-up itself waits for the Load event, and a reset calls the same start-up
 * again. Both ways of ending the program go through prepareShutdown, then write the settings file
 * and call EndProgram. The handlers work on the state returned by shared(), and startupRunning_
 * keeps the reset and the timer ticks from interfering with a start-up in progress.
 */
#include "shell/qvd83.h"

#include "display/color.h"
#include "display/display.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "shell/binding.h"
#include "shell/shell.h"
#include "state/program_state.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <array>

namespace {

// The toolbar's boxes and steppers, in twips.
constexpr double BoxWidth = 900;
// Wider than a value box because it must show eight characters, one for each bit of a trigger
// byte.
constexpr double WordBoxWidth = 1200;
constexpr double BoxHeight = 330;
constexpr double StepperWidth = 255;

}  // namespace

// The order matters: the menu items and toolbar boxes are null pointers until designMenus and
// designToolbar have run, and connectHandlers dereferences them. Toolbar1, the status bar and the
// timers already exist here, created by their member initialisers.
Qvd83::Qvd83() : MdiForm("Qvd83") {
  setCaption("LA-7090");
  designMenus();
  designToolbar();
  sbStatusBar->setVisible(false);
  // The three timers are left disabled, so none ticks before the start-up enables it.
  Timer1->setInterval(3000);
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
  Timer3->setEnabled(false);
  Move(0, 0, 16800, 12600);
  setWindowState(forms::vbMaximized);
  connectHandlers();
}

// Defined here and not in the header because timingWindows_ owns form1 objects through unique_ptr,
// and form1 is only forward-declared there. Deleting them needs the complete type, which this file
// includes.
Qvd83::~Qvd83() = default;

// The first constructor argument is the parent and so decides the nesting: the window itself for a
// menu on the bar, another item for an entry below it. A parent must therefore be created before
// its entries, and moving a line moves the entry on screen.
void Qvd83::designMenus() {
  using forms::MenuItem;
  menufile = new MenuItem(*this, "menufile", "&File");
  mnuFileOpen = new MenuItem(*menufile, "mnuFileOpen", "&Load Data...");
  mnuLoaddataoption = new MenuItem(*menufile, "mnuLoaddataoption", "Load data &option");
  static constexpr std::array<const char*, 8> Blocks{
      "Load Data(D&0-D7)",   "Load Data(D&8-D15)",  "Load Data(D&16-D23)", "Load Data(D&24-D31)",
      "Load Data(D&32-D39)", "Load Data(D&40-D47)", "Load Data(D&48-D55)", "Load Data(D&56-D63)"};
  // Each index stands for a block of eight channels starting at 8 * i, so index 3 is D24 to D31.
  // All blocks start ticked.
  for (int i = 0; i < 8; ++i) mnuLoaddata.Load(*mnuLoaddataoption, i, Blocks[i]).setChecked(true);
  mnuFileBar0 = new MenuItem(*menufile, "mnuFileBar0", "-");
  mnuFileSave = new MenuItem(*menufile, "mnuFileSave", "Save Data ");
  mnuFileSaveAs = new MenuItem(*mnuFileSave, "mnuFileSaveAs", "Save Data &As...");
  mnuFileSaveafter = new MenuItem(*mnuFileSave, "mnuFileSaveafter", "Save Data after capture");
  static constexpr std::array<const char*, 3> Times{"10 times(savedata(0-9).qvd)", "100 times(savedata(0-99).qvd)",
                                                    "1000 times(savedata(0-999).qvd)"};
  // The index gives the number of captures as a power of ten: 0 for 10, 1 for 100, 2 for 1000.
  for (int i = 0; i < 3; ++i) menutime.Load(*mnuFileSaveafter, i, Times[i]);
  mnuFileBar1 = new MenuItem(*menufile, "mnuFileBar1", "-");
  mnuExcel = new MenuItem(*menufile, "mnuExcel", "Transfer data to &Excel");
  mnuSaveTxt = new MenuItem(*menufile, "mnuSaveTxt", "Save Data(text format)");
  mnuSaveTxtCh.Load(*mnuSaveTxt, 0, "Logic Data(D&23-16)+(D15-8)+(D7-0)");
  mnuFileexcel = new MenuItem(*menufile, "mnuFileexcel", "-");
  mnuLoadSetting = new MenuItem(*menufile, "mnuLoadSetting", "Load &Setting");
  mnuLoaddefaultSetting = new MenuItem(*menufile, "mnuLoaddefaultSetting", "Load  &Default Setting");
  mnuSaveSetting = new MenuItem(*menufile, "mnuSaveSetting", "Save Set&ting As...");
  mnuAutoSaveSetting = new MenuItem(*menufile, "mnuAutoSaveSetting", "&Auto Save Setting");
  mnuFileBar2 = new MenuItem(*menufile, "mnuFileBar2", "-");
  mnuFilePrint = new MenuItem(*menufile, "mnuFilePrint", "&Print...");
  mnuPrintOut.Load(*mnuFilePrint, 0, "Print &Screen");
  // The caption counts from 1 while the index is the window number plus 2: window 0 is "Timing
  // View1" at index 2, window 9 is "Timing View10" at index 11.
  for (int w = 0; w < 10; ++w) mnuPrintOut.Load(*mnuFilePrint, w + 2, QStringLiteral("&Timing View%1").arg(w + 1));
  fileprintsetup = new MenuItem(*menufile, "fileprintsetup", "P&rint Setup...");
  fileblank2 = new MenuItem(*menufile, "fileblank2", "-");
  fileexit = new MenuItem(*menufile, "fileexit", "E&xit");

  menuview = new MenuItem(*this, "menuview", "&View");
  viewcolorname = new MenuItem(*menuview, "viewcolorname", "&Colors ");
  viewblank0 = new MenuItem(*menuview, "viewblank0", "-");
  Parameter_window = new MenuItem(*menuview, "Parameter_window", "&Parameters window");
  viewblank1 = new MenuItem(*menuview, "viewblank1", "-");
  viewtoolbar = new MenuItem(*menuview, "viewtoolbar", "Tool&bar");
  viewtoolbar->setChecked(true);
  mnuViewStatusBar = new MenuItem(*menuview, "mnuViewStatusBar", "&Status Bar");
  viewblank2 = new MenuItem(*menuview, "viewblank2", "-");
  viewsampletime = new MenuItem(*menuview, "viewsampletime", "S&amples or time");
  displaytime = new MenuItem(*viewsampletime, "displaytime", "Display &Time");
  displaytime->setChecked(true);
  displaysample = new MenuItem(*viewsampletime, "displaysample", "Display &Samples");
  displayFrequency = new MenuItem(*viewsampletime, "displayFrequency", "Display &Frequency");
  viewblank3 = new MenuItem(*menuview, "viewblank3", "-");
  mnuSearch = new MenuItem(*menuview, "mnuSearch", "Search D63-D0 data");
  viewblank4 = new MenuItem(*menuview, "viewblank4", "-");
  munsTATE = new MenuItem(*menuview, "munsTATE", "Group edit");
  munsTATETIMING = new MenuItem(*menuview, "munsTATETIMING", "Channel/State/Timing setup");
  munsTATEview = new MenuItem(*menuview, "munsTATEview", "State of logic analyzer");

  menutiming = new MenuItem(*this, "menutiming", "&Timing");
  Clocksource = new MenuItem(*menutiming, "Clocksource", "&Clock source");
  mnuInternal.Load(*Clocksource, 0, "&Internal").setChecked(true);
  mnuInternal.Load(*Clocksource, 1, "&External");
  static constexpr std::array<const char*, 4> Edges{"&Rising (ch31)", "&Falling (ch31)", "&Rising and falling (ch31)",
                                                    "&LVDS0"};
  // The edge choices hang below "External", so mnuInternal(1) must have been loaded before this
  // loop.
  for (int i = 0; i < 4; ++i) mnurising.Load(mnuInternal(1), i, Edges[i]);
  timingblank00 = new MenuItem(*menutiming, "timingblank00", "-");
  data2timing = new MenuItem(*menutiming, "data2timing", "Data1-10 to timing by &point");
  data2timingbyauto = new MenuItem(*menutiming, "data2timingbyauto", "Data1-10 to timing by &auto");
  timingblank0 = new MenuItem(*menutiming, "timingblank0", "-");
  for (int w = 0; w < 9; ++w) munTiming.Load(*menutiming, w, QStringLiteral("Timing&%1").arg(w + 1));
  // Kept out of the loop for its access key: the loop's pattern would give "Timing&10" and claim
  // the key 1 a second time, while this caption uses 0.
  munTiming.Load(*menutiming, 9, "Timing1&0");
  munTiming(0).setChecked(true);
  mnutimingBar0 = new MenuItem(*menutiming, "mnutimingBar0", "-");
  timingpersistence = new MenuItem(*menutiming, "timingpersistence", "&Persistence");
  refreshscreen = new MenuItem(*menutiming, "refreshscreen", "&Refresh Screen");
  timingblank4 = new MenuItem(*menutiming, "timingblank4", "-");

  menureset = new MenuItem(*this, "menureset", "&Reset");
  mnutrigger = new MenuItem(*this, "mnutrigger", "Tr&igger");
  menuwindow = new MenuItem(*this, "menuwindow", "&Window");
  Tile_windows = new MenuItem(*menuwindow, "Tile_windows", "Tile &windows");
  windowCascade = new MenuItem(*Tile_windows, "windowCascade", "&Cascade");
  windowTileHorizontal = new MenuItem(*Tile_windows, "windowTileHorizontal", "&TileHorizontal");
  windowTileVertical = new MenuItem(*Tile_windows, "windowTileVertical", "&TileVertical");
  windowArrangeIcons = new MenuItem(*Tile_windows, "windowArrangeIcons", "&ArrangeIcons");
  menuhelp = new MenuItem(*this, "menuhelp", "&Help");
  Help_Topics = new MenuItem(*menuhelp, "Help_Topics", "&Help Topics");
  helpblank1 = new MenuItem(*menuhelp, "helpblank1", "-");
  About_qvd = new MenuItem(*menuhelp, "About_qvd", "&About qvd...");
  Tarvinwebsite = new MenuItem(*menuhelp, "Tarvinwebsite", "&Tarvin website");
}

// Runs before the handlers are connected, so the texts and ranges set here do not reach this
// window's change handlers. Each value box is created just before its stepper, which puts the two
// side by side.
void Qvd83::designToolbar() {
  QStyle* style = QApplication::style();
  Toolbar1->addButton("go", {}, "Press to start capture data.", style->standardIcon(QStyle::SP_MediaPlay));
  Toolbar1->addButton("stop", {}, "Press to stop capture data.", style->standardIcon(QStyle::SP_MediaStop));
  Toolbar1->addButton("Autoset", {}, "Auto. set Parameters to capture data .  depend on Trigger Ch.",
                      style->standardIcon(QStyle::SP_BrowserReload));
  Toolbar1->addButton("Forcetrig", {}, "Force trigger", style->standardIcon(QStyle::SP_MediaSeekForward));

  // A value box shows its setting; its stepper changes the setting one step.
  const auto valueBox = [this](const char* name, const char* text, const char* tip) {
    auto* box = new forms::TextBox(*Toolbar1, name);
    box->Move(0, 0, BoxWidth, BoxHeight);
    box->setText(text);
    box->setToolTipText(tip);
    // Locked against typing, so that a value cannot be entered that the stepper has no position
    // for; code can still set the text.
    box->setLocked(true);
    return box;
  };
  // The argument is the last position, not the number of positions: with positions counted from 0,
  // the mode stepper's 2 allows three modes and the rate stepper's 27 allows 28 rates.
  const auto stepper = [this](const char* name, int max) {
    auto* bar = new forms::ScrollBar(*Toolbar1, name, Qt::Vertical);
    bar->Move(0, 0, StepperWidth, BoxHeight);
    bar->setMax(max);
    return bar;
  };
  Text1 = valueBox("Text1", "Voltage", "Threshold voltage");
  // Like the parameter window's thresholds: position 0, the highest
  // voltage, at the upper end, so the upper arrow raises it.
  VScroll1 = stepper("VScroll1", 159);
  Text3 = valueBox("Text3", "Mode", "Capture mode");
  VScroll3 = stepper("VScroll3", 2);
  Text4 = valueBox("Text4", "Size", "Memory size");
  VScroll4 = stepper("VScroll4", 1);
  Text5 = valueBox("Text5", "Rate", "Clock rate");
  VScroll5 = stepper("VScroll5", 27);
  static constexpr std::array<const char*, 4> WordTips{"Trigger word 7-0 (0,1,X)", "Trigger word 15-8 (0,1,X)",
                                                       "Trigger word 23-16 (0,1,X)", "Trigger word 31-24 (0,1,X)"};
  // Counting down puts byte 3 (bits 31-24) first and byte 0 last, so the four boxes read like one
  // binary number with the highest bit at the left. The index still names the byte, and WordTips
  // follows the index.
  for (int i = 3; i >= 0; --i) {
    forms::TextBox& box = Text6.Load(*Toolbar1, i);
    box.Move(0, 0, WordBoxWidth, BoxHeight);
    // A fixed-pitch font keeps the eight bit positions in line whichever of 0, 1 and X they hold.
    box.setFontName("Courier New");
    box.setMaxLength(8);
    box.setText("XXXXXXXX");
    box.setToolTipText(WordTips[i]);
  }
  Text7 = valueBox("Text7", "", "AND:trig when 24ch match   OR:trig when one of 24 ch match");
  VScroll6 = stepper("VScroll6", 1);
  // The status and count boxes have no stepper, as they only report on the acquisition.
  Text21 = valueBox("Text21", "Status", "");
  // Wide enough for the longest phase the acquisition run shows.
  Text21->setWidth(std::max(2 * BoxWidth, Text21->WidthToShow("Trigger Filling Buffer")));
  Text22 = valueBox("Text22", "Count", "");
}

void Qvd83::connectHandlers() {
  // Only assigned here: the start-up runs when the window is loaded, not while it is being
  // constructed.
  Load = [this] { MDIForm_Load(); };
  QueryUnload = [this](int& cancel, int mode) { MDIForm_QueryUnload(cancel, mode); };
  Unload = [this](int& cancel) { MDIForm_Unload(cancel); };
  fileexit->Click = [this] { fileexit_Click(); };
  menureset->Click = [this] { menureset_Click(); };
  Timer1->Tick = [this] { Timer1_Timer(); };
  Timer2->Tick = [this] { Timer2_Timer(); };
  Timer3->Tick = [this] { Timer3_Timer(); };
  Toolbar1->ButtonClick = [this](forms::ToolbarButton& button) { Toolbar1_ButtonClick(button); };
  mnutrigger->Click = [this] { mnutrigger_Click(); };
  munsTATE->Click = [this] { munsTATE_Click(); };
  mnuSearch->Click = [this] { mnuSearch_Click(); };
  munsTATETIMING->Click = [this] { munsTATETIMING_Click(); };
  connectFileMenus();
  connectOutputMenus();
  connectParameterHandlers();
  connectViewHandlers();
}

// ---- Shutdown -----------------------------------------------------------------

namespace {

// What both ways of ending the program do first: any acquisition run ended,
// instrument off, colour dialog gone, settings file named, parameter window
// in its normal state (its position goes into the settings file).
QString prepareShutdown() {
  // Comes first, so that no acquisition is still using the board when its power is switched off.
  EndAcquisitionRuns();
  ProgramState& s = shared();
  la7090dll::PowerOff1(s.PortBase(0));
  forms::Instance<Color>::unload();
  // The shared file name is overwritten too, so the exit write goes to the default settings file
  // even if another settings file was in use.
  s.FileName = SettingFilePath(DefaultSettingName);
  forms::Instance<Form2>::get().setWindowState(forms::vbNormal);
  return s.FileName;
}

}  // namespace

// Saves with the timing windows where they stand, whereas MDIForm_Unload moves them to the top
// edge first.
void Qvd83::fileexit_Click() {
  SaveSettingFile(prepareShutdown());
  EndProgram(0);
}

// Marked before the timing windows unload, so that they leave their ticks.
void Qvd83::MDIForm_QueryUnload(int&, int) { closing_ = true; }

// The cancel argument is left untouched, here and in MDIForm_QueryUnload, so neither refuses the
// close.
void Qvd83::MDIForm_Unload(int&) {
  ProgramState& s = shared();
  const QString settings = prepareShutdown();
  // The windows are moved before the settings are written, so the save sees them at their new
  // places. Only window 0 is also moved to the left edge.
  if (form1* first = s.TimingWin(0)) first->setLeft(0);
  // MaxRec is the last window index, not a count: with MaxRec 1 the loop visits windows 0 and 1.
  // Indexes without a window are skipped.
  for (int w = 0; w <= s.MaxRec; ++w) {
    if (form1* window = s.TimingWin(w)) window->setTop(0);
  }
  SaveSettingFile(settings);
  EndProgram(0);
}

// ---- Reset and timers ------------------------------------------------------------

void Qvd83::menureset_Click() {
  // Without this test, a click handled during the start-up would enter MDIForm_Load a second time
  // while the first call is still working.
  if (startupRunning_) return;
  ProgramState& s = shared();
  s.StopReq = 1;
  EndAcquisitionRuns();  // a run waiting now must not go on with the old records
  // Both the current model code and the first board's entry are cleared, so the new start-up does
  // not begin with the old model in place.
  s.MemCode = s.MemCodeArr(0) = BoardClass::None;
  // Called directly, because the window is already loaded.
  MDIForm_Load();
}

// A tick during the start-up returns before the timer is stopped, so the redraw is put off to a
// later tick and not lost. Otherwise the timer stops itself before redrawing; using it again means
// setting both the interval and Enabled.
void Qvd83::Timer1_Timer() {
  if (startupRunning_) return;
  Timer1->setInterval(0);
  Timer1->setEnabled(false);
  RedrawTimings();
}

// Works like Timer1_Timer, except that it redraws first and the timer is still enabled meanwhile.
void Qvd83::Timer2_Timer() {
  if (startupRunning_) return;
  RedrawTimings();
  Timer2->setInterval(0);
  Timer2->setEnabled(false);
}

// Does not force the trigger itself but raises a flag in the shared state. A tick during the
// start-up leaves the flag alone.
void Qvd83::Timer3_Timer() {
  if (startupRunning_) return;
  shared().AutoTrigDue = 1;
  Timer3->setInterval(0);
}

// ---- Help ---------------------------------------------------------------------------

void Qvd83::Help_Topics_Click() {
  // The path is built from the program's own folder, so the current directory does not matter, and
  // fromLocalFile turns it into a proper file URL even if it contains spaces.
  forms::dialogs().openUrl(QUrl::fromLocalFile(QDir(shared().AppPath).filePath(QStringLiteral("manual.htm"))));
}

void Qvd83::Tarvinwebsite_Click() { forms::dialogs().openUrl(QUrl(QString::fromLatin1(MakerWebAddress))); }
