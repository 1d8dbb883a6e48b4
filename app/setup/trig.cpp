#include "setup/trig.h"

#include <array>

namespace {

constexpr int RowTop = 60;
constexpr int RowPitch = 30;
constexpr int RowHeight = 22;

constexpr std::array<const char*, 25> DelayUnits{"10ns", "20ns", "50ns", "100ns", "200ns", "500ns", "1us", "2us", "5us",
                                                 "10us", "20us", "50us", "100us", "200us", "500us", "1ms", "2ms", "5ms",
                                                 "10ms", "20ms", "50ms", "100ms", "200ms", "500ms", "1s"};

forms::ComboBox& list(forms::ControlArray<forms::ComboBox>& array, trig& window, int row, int left, int width) {
  forms::ComboBox& combo = array.Load(window, row, forms::ComboBox::DropDownList);
  combo.Move(left, RowTop + RowPitch * row, width, RowHeight);
  return combo;
}

}  // namespace

trig::trig() : Form("trig") {
  setCaption("trigger");
  setScaleMode(forms::ScaleUnit::Pixels);
  // One list of every word, copied into each row's word list.
  QStringList words{QStringLiteral("  -")};
  for (int k = 0; k < WordCount; ++k) words << QStringLiteral("Word") + QString::number(k);

  for (int i = 0; i < LevelRows; ++i) {
    const int top = RowTop + RowPitch * i;
    Label10.Load(*this, i, QStringLiteral("Level ") + forms::Str(i) + QStringLiteral("   IF"))
        .Move(0, top, 90, RowHeight);
    forms::ComboBox& andOr = list(Combo15, *this, i, 92, 55);
    andOr.AddItem("AND");
    andOr.AddItem("OR");
    andOr.setToolTipText("AND:trig when 32ch match   OR:trig when one of 32 ch match");
    forms::ComboBox& kind = list(Combo5, *this, i, 150, 65);
    kind.AddItem("Event");
    kind.AddItem("Delay");
    forms::ComboBox& edge = list(Combo8, *this, i, 218, 80);
    edge.AddItem("Enter");
    edge.AddItem("Exit");
    forms::ComboBox& word = list(Combo2, *this, i, 300, 90);
    for (const QString& w : words) word.AddItem(w);
    forms::TextBox& count = Text3.Load(*this, i);
    count.Move(393, top, 70, RowHeight);
    count.setText(forms::Str(1));
    Label1.Load(*this, i, QStringLiteral("then next level ")).Move(466, top, 95, RowHeight);
    forms::ComboBox& elseChoice = list(Combo7, *this, i, 563, 130);
    elseChoice.AddItem("-");
    elseChoice.AddItem("else go to level 0");
    forms::ComboBox& unit = list(Combo6, *this, i, 700, 70);
    for (const char* u : DelayUnits) unit.AddItem(u);
    unit.setVisible(false);  // shown on "Delay" rows only
  }
  VScroll2->setMin(0);
  VScroll2->setMax(WordCount - LevelRows);
  VScroll2->Move(780, RowTop, 17, RowPitch * LevelRows);
  Command1->Move(600, 10, 90, 26);
  Command4->Move(600, RowTop + RowPitch * LevelRows + 10, 90, 26);
  Move(0, 0, forms::pixelsToTwips(810), forms::pixelsToTwips(RowTop + RowPitch * LevelRows + 60));
}
