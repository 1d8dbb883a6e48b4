#include "display/form1.h"

#include "display/display.h"
#include "display/timing_view.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <array>

namespace {

using forms::RGB;

// Design colours. The start-up copies the row and cursor colours into Scolor
// and the colour dialog, so these are the colours of a first start.
constexpr forms::ColorRef ScreenBackground = RGB(32, 32, 32);
constexpr forms::ColorRef TimingBackground = RGB(0, 0, 0);
constexpr forms::ColorRef LabelText = RGB(224, 224, 224);
constexpr forms::ColorRef CursorAColor = RGB(255, 255, 0);
constexpr forms::ColorRef CursorBColor = RGB(0, 255, 255);
constexpr forms::ColorRef TriggerColor = RGB(255, 80, 80);
constexpr std::array<forms::ColorRef, 10> RowColors{
    RGB(0, 255, 0),    RGB(255, 255, 0),   RGB(0, 255, 255),  RGB(255, 0, 255),   RGB(255, 160, 0),
    RGB(96, 160, 255), RGB(255, 128, 192), RGB(160, 255, 96), RGB(255, 255, 255), RGB(255, 96, 96)};

struct ZoomStep {
  const char* caption;
  std::int32_t itemData;  // 1000 times the pixels per sample
};
constexpr std::array<ZoomStep, 13> ZoomSteps{{{"Magnify 50", 50000},
                                              {"Magnify 20", 20000},
                                              {"Magnify 10", 10000},
                                              {"Magnify 5", 5000},
                                              {"Magnify 2", 2000},
                                              {"Magnify 1", 1000},
                                              {"Magnify 1/2", 500},
                                              {"Magnify 1/5", 200},
                                              {"Magnify 1/10", 100},
                                              {"Magnify 1/20", 50},
                                              {"Magnify 1/50", 20},
                                              {"Magnify 1/100", 10},
                                              {"Magnify 1/200", 5}}};

// Layout in pixels of the window's inner area.
constexpr int BarWidth = 113;  // the cursor bars, and the left edge of the traces
constexpr int TraceTop = 100;
constexpr int RowPitch = 20;
// The name boxes and the three level labels beside them, then the first-row
// bar, fill the width of the cursor bars left of the traces: 64 + 3 x 10 + 2
// + 17 = 113 pixels. In "Courier New" at 7 points (9 pixels) the box's 60
// pixels of text show the longest default name, a group name of 11
// characters ("B1_Hex 15-0"), whole.
constexpr int NameWidth = 64;
constexpr int LevelWidth = 10;  // the level labels stand 10 pixels apart
constexpr double RowPoints = 7;

// The trigger-delay bar counts samples in delay blocks of 512: its maximum
// stands for 32767 blocks, the largest pre-trigger count the capture start
// takes, so the memory depth's minimum of 102 or 612 blocks lies well below
// it and a bar at that minimum arms 100 blocks.
constexpr std::int32_t DelayBarMax = 32767 * 512;

}  // namespace

form1::form1(forms::MdiForm* mainWindow) : Form("form1", mainWindow) {
  setScaleMode(forms::ScaleUnit::Pixels);
  designRows();
  designLayout();
  designLists();
  designColors();
  connectHandlers();
  Move(0, 0, 16200, 10000);
}

void form1::designLayout() {
  Label1->Move(0, 0, 70, 15);
  Label6->Move(70, 0, 40, 15);
  HScroll3->Move(0, 15, BarWidth, 15);
  Label2->Move(0, 30, 70, 15);
  Label7->Move(70, 30, 40, 15);
  HScroll5->Move(0, 45, BarWidth, 15);
  Label3->Move(0, 60, 70, 15);
  Label8->Move(70, 60, 40, 15);
  HScroll6->Move(0, 75, BarWidth, 15);
  HScroll7->Move(0, 75, BarWidth, 15);
  Label13->Move(BarWidth, 0, 30, 15);
  Label14->Move(BarWidth, 30, 30, 15);
  Label15->Move(BarWidth, 60, 30, 15);
  Label17->Move(BarWidth + 30, 0, 85, 15);
  Label18->Move(BarWidth + 30, 30, 85, 15);
  Label19->Move(BarWidth + 30, 60, 85, 15);
  Combo1->Move(230, 10, 120, 22);
  Combo2->Move(230, 40, 120, 22);
  Label11->Move(BarWidth, 86, 40, 14);
  Label12->Move(BarWidth + 40, 86, 70, 14);
  HScroll1->Move(230, 83, 850, 14);
  Picture1->Move(BarWidth, TraceTop, 950, 790);
  VScroll1->Move(NameWidth + 3 * LevelWidth + 2, TraceTop, 17, 390);
  VScroll2->Move(NameWidth + 3 * LevelWidth + 2, TraceTop + 400, 17, 390);
  // The state listing's bar and buttons; the listing places them beside itself.
  ScrollBar1->Move(0, TraceTop + 792, BarWidth, 15);
  Command3->Move(0, TraceTop + 807, 20, 20);
  Command2->Move(0, TraceTop + 827, 20, 20);
  Command1->Move(0, TraceTop + 847, 20, 20);

  for (forms::ScrollBar* bar : {HScroll1, HScroll3, HScroll5, HScroll6, ScrollBar1}) bar->setMax(32767);
  HScroll7->setMax(DelayBarMax);
  VScroll1->setMax(69);
  VScroll2->setMax(69);

  Line1->setX1(230);
  Line1->setX2(240);
  Line1->setY1(97);
  Line1->setY2(97);
  for (forms::LineShape* marker : {Line2, Line3, Line4}) {
    marker->setX1(230);
    marker->setX2(230);
    marker->setY1(70);
    marker->setY2(86);
  }
}

void form1::designLists() {
  for (const char* item : {"CursorA. zoom", "CursorB. zoom", "CursorT. zoom", "Screen zoom"}) Combo1->AddItem(item);
  for (const ZoomStep& step : ZoomSteps) {
    Combo2->AddItem(step.caption);
    Combo2->setItemData(Combo2->NewIndex(), step.itemData);
  }

  HScroll1->setToolTipText("Screen Scroll");
  HScroll3->setToolTipText("CursorA Scroll");
  HScroll5->setToolTipText("CursorB Scroll");
  HScroll6->setToolTipText("Trigger Scroll");
  HScroll7->setToolTipText("Trigger Delay Scroll(tolerance 256 clock)");
  Combo1->setToolTipText("Select a object to handle");
  Combo2->setToolTipText("Zoom factor");
  Label1->setToolTipText("CursorA to window");
  Label2->setToolTipText("CursorB to window");
  Label3->setToolTipText("CursorT to window");
  Label6->setToolTipText("Window to  CursorA ");
  Label7->setToolTipText("Window to  CursorB");
  Label8->setToolTipText("Window to  CursorT");
  Label11->setToolTipText("CursorA,B,T to window");
}

void form1::designRows() {
  const QString courier = QStringLiteral("Courier New");
  for (int i = 0; i < Rows; ++i) {
    const int top = TraceTop + RowPitch * i;
    forms::TextBox& name = Text1.Load(*this, i);
    name.Move(0, top, NameWidth, RowPitch - 2);
    name.setBorderStyle(0);
    name.setFontName(courier);
    name.setFontSize(RowPoints);
    name.setToolTipText("Edit channel name");
    int left = NameWidth;
    for (auto* levels : {&LabelV1, &LabelV2, &LabelTrig}) {
      forms::Label& level = levels->Load(*this, i, "0");
      level.Move(left, top, LevelWidth, RowPitch - 2);
      level.setFontName(courier);
      level.setFontSize(RowPoints);
      left += LevelWidth;
    }
  }
}

void form1::designColors() {
  setBackColor(ScreenBackground);
  Picture1->setBackColor(TimingBackground);
  for (forms::Label* label :
       {Label6, Label7, Label8, Label11, Label12, Label13, Label14, Label15, Label17, Label18, Label19}) {
    label->setBackStyle(0);
    label->setForeColor(LabelText);
  }
  const std::array<std::pair<forms::Label*, forms::ColorRef>, 3> cursors{
      {{Label1, CursorAColor}, {Label2, CursorBColor}, {Label3, TriggerColor}}};
  for (const auto& [label, color] : cursors) {
    label->setBackStyle(0);
    label->setForeColor(color);
  }
  Line1->setBorderColor(LabelText);
  Line2->setBorderColor(CursorAColor);
  Line3->setBorderColor(CursorBColor);
  Line4->setBorderColor(TriggerColor);
  for (int i = 0; i < Rows; ++i) {
    Text1(i).setBackColor(TimingBackground);
    Text1(i).setForeColor(RowColors[i % RowColors.size()]);
    const std::array<std::pair<forms::Label*, forms::ColorRef>, 3> levels{
        {{&LabelV1(i), CursorAColor}, {&LabelV2(i), CursorBColor}, {&LabelTrig(i), TriggerColor}}};
    for (const auto& [label, color] : levels) {
      label->setBackStyle(0);
      label->setForeColor(color);
    }
  }
}

std::optional<int> form1::index() const {
  if (Tag().isEmpty()) return std::nullopt;
  return forms::CLng(forms::Val(Tag()));
}

bool form1::enterHandler(bool testUpdating) {
  ProgramState& s = shared();
  if (testUpdating && s.Updating == 33) return false;
  const std::optional<int> w = index();
  if (!w) {
    Hide();
    return false;
  }
  s.CurWin = *w;
  return true;
}

void form1::connectHandlers() {
  Combo1->Click = [this] { Combo1_Click(); };
  Combo2->Click = [this] { Combo2_Click(); };
  Command1->Click = [this] { Command1_Click(); };
  Command2->Click = [this] { Command2_Click(); };
  Command3->Click = [this] { Command3_Click(); };
  ScrollBar1->Change = [this] { ScrollBar1_Change(); };
  Text1.Change = [this](int i) { Text1_Change(i); };
  VScroll1->Change = [this] { VScroll1_Change(); };
  VScroll2->Change = [this] { VScroll2_Change(); };
  Resize = [this] { Form_Resize(); };
  Unload = [this](int& cancel) { Form_Unload(cancel); };

  HScroll1->Change = [this] { HScroll1_Change(); };
  HScroll1->Scroll = [this] { HScroll1_Scroll(); };
  // A cursor follows its bar's thumb while it is dragged.
  for (auto [bar, change] : {std::pair{HScroll3, &form1::HScroll3_Change}, std::pair{HScroll5, &form1::HScroll5_Change},
                             std::pair{HScroll6, &form1::HScroll6_Change}}) {
    bar->Change = bar->Scroll = [this, change] { (this->*change)(); };
  }
  HScroll7->Change = [this] { HScroll7_Change(); };
  for (auto [label, click] : {std::pair{Label1, &form1::Label1_Click}, std::pair{Label2, &form1::Label2_Click},
                              std::pair{Label3, &form1::Label3_Click}, std::pair{Label6, &form1::Label6_Click},
                              std::pair{Label7, &form1::Label7_Click}, std::pair{Label8, &form1::Label8_Click},
                              std::pair{Label11, &form1::Label11_Click}}) {
    label->Click = [this, click] { (this->*click)(); };
  }

  Picture1->MouseDown = [this](int b, int sh, float x, float y) { Picture1_MouseDown(b, sh, x, y); };
  Picture1->MouseMove = [this](int b, int sh, float x, float y) { Picture1_MouseMove(b, sh, x, y); };
  Picture1->MouseUp = [this](int b, int sh, float x, float y) { Picture1_MouseUp(b, sh, x, y); };
  MouseDown = [this](int b, int sh, float x, float y) { Form_MouseDown(b, sh, x, y); };
  MouseMove = [this](int b, int sh, float x, float y) { Form_MouseMove(b, sh, x, y); };
}

// ---- Zoom lists ----------------------------------------------------------------

void form1::Combo1_Click() {
  if (!enterHandler()) return;
  ProgramState& s = shared();
  s.ViewObject(s.CurWin) = static_cast<std::uint8_t>(Combo1->ListIndex());
  Combo2_Click();
}

void form1::Combo2_Click() {
  if (!enterHandler()) return;
  ApplyZoom();
}

// ---- State listing -----------------------------------------------------------

// The listing starts at cursor `kind` of the window the tag names, also while
// a procedure is changing controls.
void form1::stateListTo(int kind) {
  const int w = forms::CLng(forms::Val(Tag()));
  ScrollBar1->setValue(shared().CursorPos(w, kind));
  RedrawTimings();
}

void form1::Command1_Click() { stateListTo(CursorKind::T); }
void form1::Command2_Click() { stateListTo(CursorKind::B); }
void form1::Command3_Click() { stateListTo(CursorKind::A); }

void form1::ScrollBar1_Change() { RedrawTimings(); }

// ---- Rows and names ------------------------------------------------------------

// Every shown window takes its rows' names from its own boxes: box j names the
// j-th row the window shows.
void form1::Text1_Change(int) {
  ProgramState& s = shared();
  if (s.Updating == 33) return;
  const Qvd83& main = forms::Instance<Qvd83>::get();
  for (int k = 0; k <= s.MaxRec; ++k) {
    form1* window = s.TimingWin(k);
    if (!window || !main.munTiming(k).Checked()) continue;
    const std::vector<display::ShownRow> rows = display::shownRows(s, *window, k);
    for (std::size_t j = 0; j < rows.size(); ++j) s.ChName(k, rows[j].row) = window->Text1(int(j)).Text();
  }
}

void form1::VScroll1_Change() {
  if (!enterHandler()) return;
  ProgramState& s = shared();
  s.Updating = 33;
  const int lastRow = s.MaxCh + 6;
  if (forms::Instance<Qvd83>::get().munsTATEview->Checked() && VScroll1->Value() + VScroll2->Value() > lastRow) {
    VScroll2->setValue(lastRow - VScroll1->Value());
  }
  s.CursorPos(s.CurWin, CursorKind::FirstRow) = VScroll1->Value();
  s.CursorPos(s.CurWin, CursorKind::RowsShown) = VScroll2->Value();
  LayoutChannelLabels();
  RedrawTimings();
  s.Updating = 0;
}

void form1::VScroll2_Change() {
  if (!enterHandler()) return;
  ProgramState& s = shared();
  s.Updating = 33;
  if (VScroll1->Value() + VScroll2->Value() > s.MaxCh) {
    VScroll1->setValue(VScroll2->Value() > s.MaxCh ? 0 : s.MaxCh - VScroll2->Value());
  }
  s.CursorPos(s.CurWin, CursorKind::FirstRow) = VScroll1->Value();
  s.CursorPos(s.CurWin, CursorKind::RowsShown) = VScroll2->Value();
  LayoutChannelLabels();
  RedrawTimings();
  s.Updating = 0;
}

// ---- Window --------------------------------------------------------------------

void form1::Form_Resize() {
  if (!index()) {
    Hide();
    return;
  }
  const double width = ScaleWidth() - Picture1->Left();
  if (width > 0) Picture1->setWidth(width);
}

// The window's settings stay in the shared tables. Its Timing-menu item loses
// its tick, except while the main window closes: the settings file written at
// the end keeps the windows that were shown.
void form1::Form_Unload(int&) {
  const std::optional<int> w = index();
  if (!w) {
    Hide();
    return;
  }
  Qvd83& main = forms::Instance<Qvd83>::get();
  if (!main.closing()) main.munTiming(forms::CByte(*w)).setChecked(false);
  shared().CurWin = 0;
}
