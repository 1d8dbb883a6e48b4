#pragma once
// The Group Setup dialog "Group Setup". Its upper part edits the 30 bus
// groups of GroupTable: the group chosen with VScroll2 (number in Label9),
// its name Text1(0), its base Combo1(0), its width Combo2(0) (entry i is
// i + 1 bits) and the channel of each bit in the bit lists Combo4(0 to 31)
// under their labels Label8. Its lower part edits the four user mnemonic
// tables: the table Combo5, the code VScroll1 (number in Label13), the
// code's pattern in the word boxes Text2(2), Text2(1), Text2(0) (D23-D16,
// D15-D8, D7-D0; "0", "1" or "x") and its mnemonic Text3.
//
// Every edit goes into the shared tables at once; there is no cancel. The
// main window's munsTATE_Click is the only opener: it unloads the dialog and
// fills a fresh one. The name box, the base list and the code selector act
// also while Updating is 33; the other handlers return at once then.
//
// Indexes read from the tables are checked where they are used: a group
// number outside 0 to 29 stores nothing, a width outside 1 to 32 bits is
// shown as the nearest width, and a bit list whose stored channel is not
// among its entries (a board-2 channel with one board) shows no entry and
// keeps the channel until one is picked.

#include "forms/forms.h"

class state : public forms::Form {
 public:
  static constexpr int Bits = 32;
  static constexpr int WordBoxes = 3;

  state();

  // ---- Groups --------------------------------------------------------------
  void VScroll2_Change();
  void Text1_Change(int index);
  void Combo1_Click(int index);
  void Combo2_Click(int index);
  void Combo4_Click(int index);
  // "OK": group 0 is the next one edited; the dialog closes and the windows
  // are redrawn.
  void Command1_Click();
  // "Refresh screen".
  void Command2_Click();

  // Shows bit lists and labels 0 to the width of group g, each on its stored
  // channel, and hides those above (their channels stay stored).
  void ShowGroupBits(int g);
  // The base, the bit lists and the width of group g.
  void ShowGroupLists(int g);

  // ---- Mnemonic tables -------------------------------------------------------
  void Text2_Change(int index);
  void Text3_Change();
  void VScroll1_Change();
  void Combo5_Click();

  // The word boxes and the mnemonic box show code c of table t.
  void ShowCode(int c, int t);
  // The 24-character word the boxes hold: box 2, box 1, box 0, each filled
  // up with "x" to its 8 positions.
  QString BoxesWord() const;

  // ---- Controls ----------------------------------------------------------------
  forms::Label* Label1 = new forms::Label(*this, "Label1", "Group");
  forms::ScrollBar* VScroll2 = new forms::ScrollBar(*this, "VScroll2", Qt::Vertical);
  forms::Label* Label9 = new forms::Label(*this, "Label9", "0");
  forms::Label* Label2 = new forms::Label(*this, "Label2", "Name");
  forms::ControlArray<forms::TextBox> Text1{"Text1"};
  forms::Label* Label3 = new forms::Label(*this, "Label3", "Base");
  forms::ControlArray<forms::ComboBox> Combo1{"Combo1"};
  forms::Label* Label4 = new forms::Label(*this, "Label4", "Number");
  forms::ControlArray<forms::ComboBox> Combo2{"Combo2"};
  forms::Label* Label5 = new forms::Label(*this, "Label5", "Channel combination");
  forms::ControlArray<forms::Label> Label8{"Label8"};
  forms::ControlArray<forms::ComboBox> Combo4{"Combo4"};
  forms::CommandButton* Command1 = new forms::CommandButton(*this, "Command1", "OK");
  forms::CommandButton* Command2 = new forms::CommandButton(*this, "Command2", "Refresh screen");

  forms::ComboBox* Combo5 = new forms::ComboBox(*this, "Combo5", forms::ComboBox::DropDownList);
  forms::Label* Label6 = new forms::Label(*this, "Label6", "Position");
  forms::ScrollBar* VScroll1 = new forms::ScrollBar(*this, "VScroll1", Qt::Vertical);
  forms::Label* Label13 = new forms::Label(*this, "Label13", "0");
  forms::Label* Label7 = new forms::Label(*this, "Label7", "bit23_____________________________bit0");
  forms::ControlArray<forms::TextBox> Text2{"Text2"};
  forms::Label* Label10 = new forms::Label(*this, "Label10", "Mnemonic");
  forms::TextBox* Text3 = new forms::TextBox(*this, "Text3");

 private:
  // Keeps the first 8 characters of word box `index`, each "0", "1", "x" or
  // "X" kept and any other turned into "X".
  void CheckWordText(int index);
  // The table chosen and the code shown in Label13; false (and nothing to
  // edit) when either is not a table or code.
  bool editedCode(int& c, int& t) const;
};
