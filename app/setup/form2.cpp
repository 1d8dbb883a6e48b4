#include "setup/form2.h"

#include <array>

namespace {

// The rate entries by the rates they name; the lists are runs of it.
constexpr std::array<const char*, 27> Rates{
    "1GSa(1ns)",   "400MSa(2.5ns)", "250MSa(4ns)", "100MSa(10ns)", "50MSa(20ns)", "20MSa(50ns)",  "10MSa(100ns)",
    "5MSa(200ns)", "2MSa(500ns)",   "1MSa(1us)",   "500KSa(2us)",  "200KSa(5us)", "100KSa(10us)", "50KSa(20us)",
    "20KSa(50us)", "10KSa(100us)",  "5KSa(200us)", "2KSa(500us)",  "1KSa(1ms)",   "500Sa(2ms)",   "200Sa(5ms)",
    "100Sa(10ms)", "50Sa(20ms)",    "20Sa(50ms)",  "10Sa(100ms)",  "5Sa(200ms)",  "2Sa(500ms)"};
constexpr const char* LastRate = "1Sa(1s)";
constexpr int Rate100MHz = 3;
constexpr int Rate50MHz = 4;
constexpr int Rate5kHz = 16;

void addRates(forms::ComboBox& list, int from, int to) {
  for (int i = from; i <= to; ++i) list.AddItem(Rates[i]);
}

}  // namespace

Form2::Form2() : Form("Form2") {
  setCaption("Parameters");
  setScaleMode(forms::ScaleUnit::Pixels);
  for (forms::Label* label : {Label34, Label3, Label32, Label35, Label2, Label5, Label6, Label4, Label7}) {
    label->setWidth(62);
    label->setHeight(18);
  }

  static constexpr std::array<const char*, 4> WordTips{"Trigger word 7-0", "Trigger word 15-8", "Trigger word 23-16",
                                                       "Trigger word 31-24"};
  for (int i = 0; i < 4; ++i) {
    forms::TextBox& box = Text2.Load(*this, i);
    box.Move(0, 0, 85, 20);
    box.setFontName("Courier New");
    box.setMaxLength(8);
    box.setText("XXXXXXXX");
    box.setToolTipText(WordTips[i]);
  }
  Combo5->AddItem("AND");
  Combo5->AddItem("OR");
  Combo5->setToolTipText("AND:trig when 32ch match   OR:trig when one of 32 ch match");
  Combo5->setWidth(55);

  for (const char* source :
       {"Internal", "External rising (ch31)", "External falling (ch31)", "Ext both edge (ch31)", "LVDS0"}) {
    Combo2->AddItem(source);
  }
  Combo2->setWidth(170);

  for (int i = 0; i < 2; ++i) {
    Label1.Load(*this, i).Move(0, 0, 50, 18);
    forms::ScrollBar& slider = VScroll2.Load(*this, i, Qt::Vertical);
    slider.Move(0, 0, 17, 38);
    // The upper end is the highest threshold, so the upper arrow raises it.
    slider.setMin(159);
    slider.setMax(0);
  }

  for (const char* mode : {"Single", "Normal", "Auto"}) Combo4->AddItem(mode);
  Combo4->setWidth(100);

  forms::ComboBox& memory = Combo3.Load(*this, 0, forms::ComboBox::DropDownList);
  memory.AddItem("8k");
  memory.AddItem("128k");
  memory.setWidth(100);

  forms::ComboBox& shortList = Combo1.Load(*this, 0, forms::ComboBox::DropDownList);
  addRates(shortList, Rate100MHz, Rate5kHz);
  forms::ComboBox& mhz250List = Combo1.Load(*this, 1, forms::ComboBox::DropDownList);
  mhz250List.AddItem("250MSa(4ns)");
  mhz250List.AddItem("125MSa(8ns)");
  addRates(mhz250List, Rate50MHz, static_cast<int>(Rates.size()) - 1);
  mhz250List.AddItem(LastRate);
  forms::ComboBox& fullList = Combo1.Load(*this, 2, forms::ComboBox::DropDownList);
  addRates(fullList, 0, static_cast<int>(Rates.size()) - 1);
  fullList.AddItem(LastRate);
  for (int i = 0; i < 3; ++i) Combo1(i).setWidth(150);

  Combo6->AddItem("NO");
  Combo6->AddItem("YES");
  Combo6->setWidth(60);
  Combo7->setWidth(110);
  Combo8->AddItem("No");
  Combo8->AddItem("LVDS 0-3 to ch0-3");
  Combo8->setWidth(150);

  Move(0, 0, FittedWidth, FittedHeight);
}
