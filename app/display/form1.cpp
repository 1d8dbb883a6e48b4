#include "display/form1.h"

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
constexpr int NameWidth = 56;
constexpr int LevelWidth = 12;

}  // namespace

form1::form1(forms::MdiForm* mainWindow) : Form("form1", mainWindow) {
  setScaleMode(forms::ScaleUnit::Pixels);
  designRows();
  designLayout();
  designLists();
  designColors();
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
  ScrollBar1->Move(BarWidth, TraceTop + 792, 850, 15);
  Command1->Move(0, TraceTop + 792, 20, 20);
  Command2->Move(20, TraceTop + 792, 20, 20);
  Command3->Move(40, TraceTop + 792, 20, 20);

  for (forms::ScrollBar* bar : {HScroll1, HScroll3, HScroll5, HScroll6, HScroll7, ScrollBar1}) bar->setMax(32767);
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
    name.setFontName(courier);
    name.setToolTipText("Edit channel name");
    int left = NameWidth;
    for (auto* levels : {&LabelV1, &LabelV2, &LabelTrig}) {
      forms::Label& level = levels->Load(*this, i, "0");
      level.Move(left, top, LevelWidth, RowPitch - 2);
      level.setFontName(courier);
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
