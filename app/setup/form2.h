#pragma once
// The parameter window "Parameters": the acquisition settings in one column
// of rows (trigger word 0 with its AND/OR, clock source, thresholds, capture
// mode, memory, rate, trigger delay, channel mode, LVDS input). The model
// set-up places the rows and fills the model's entries; each row writes its
// setting and mirrors it into the main window's toolbar.

#include "forms/forms.h"

class Form2 : public forms::Form {
 public:
  Form2();

  // Applies the channel mode selected in Combo7 to depth, channel enables,
  // rate and memory lists, group names, every view's default rows, trigger
  // masks and drawing (channel_mode.cpp). The settings reader calls it.
  void Combo7_Change();

  // Handlers of the rows. A list that has no entry selected (index -1)
  // leaves every setting as it is.
  void Text2_Change(int index);
  void Combo5_Change();
  void Combo2_Change();
  void VScroll2_Change(int index);
  void Combo4_Click();
  void Combo3_Click(int index);
  void Combo1_Click(int index);
  void Combo6_Click();
  void Combo7_Click();
  void Combo8_Change();
  void Form_Unload(int& cancel);

  // The outer size that holds every row, in twips.
  static constexpr double FittedWidth = 7500;
  static constexpr double FittedHeight = 4200;

  // Row captions.
  forms::Label* Label34 = new forms::Label(*this, "Label34", "Trig Word");
  forms::Label* Label3 = new forms::Label(*this, "Label3", "Source");
  forms::Label* Label32 = new forms::Label(*this, "Label32", "Voltage");
  forms::Label* Label35 = new forms::Label(*this, "Label35", "Acquire");
  forms::Label* Label2 = new forms::Label(*this, "Label2", "Memory");
  forms::Label* Label5 = new forms::Label(*this, "Label5", "Rate");
  forms::Label* Label6 = new forms::Label(*this, "Label6", "Delay");
  forms::Label* Label4 = new forms::Label(*this, "Label4", "Mode");
  forms::Label* Label7 = new forms::Label(*this, "Label7", "Lvds");

  // "Trig Word": bytes 0 to 3 of trigger word 0 (index 3 leftmost), and the
  // AND/OR of level 0.
  forms::ControlArray<forms::TextBox> Text2{"Text2"};
  forms::ComboBox* Combo5 = new forms::ComboBox(*this, "Combo5", forms::ComboBox::DropDownList);
  // "Source": entry 4 is "LVDS0" or empty.
  forms::ComboBox* Combo2 = new forms::ComboBox(*this, "Combo2", forms::ComboBox::DropDownList);
  // "Voltage": the two thresholds, 0 to 159, and their voltages.
  forms::ControlArray<forms::Label> Label1{"Label1"};
  forms::ControlArray<forms::ScrollBar> VScroll2{"VScroll2"};
  forms::ComboBox* Combo4 = new forms::ComboBox(*this, "Combo4", forms::ComboBox::DropDownList);
  // "Memory": index 0 of its array only; entry 0 short, entry 1 full memory.
  forms::ControlArray<forms::ComboBox> Combo3{"Combo3"};
  // "Rate": 0 the older board's short list, 1 a list nothing shows, 2 the full list.
  forms::ControlArray<forms::ComboBox> Combo1{"Combo1"};
  forms::ComboBox* Combo6 = new forms::ComboBox(*this, "Combo6", forms::ComboBox::DropDownList);
  // "Mode": the model's channel modes, index = chmode.
  forms::ComboBox* Combo7 = new forms::ComboBox(*this, "Combo7", forms::ComboBox::DropDownList);
  forms::ComboBox* Combo8 = new forms::ComboBox(*this, "Combo8", forms::ComboBox::DropDownList);
};
