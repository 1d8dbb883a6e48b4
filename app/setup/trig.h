#pragma once
// The trigger window "trigger", from top to bottom:
// - the word editor: bytes 0 to 3 of the word chosen in Combo1 as the byte
//   boxes Text2(0) to Text2(3) (Text2(0) rightmost, channels 7-0), and the
//   qualifier options Option2 with the count list Combo3 (not stored);
// - "Update" (Command1), the one commit step of the window;
// - the level table: eight rows that show eight consecutive trigger levels
//   from the level scroll bar's value. Row i's controls are the members i of
//   the arrays below, left to right: Label10 (level), Combo15 (AND/OR),
//   Combo5 (Event/Delay), Combo8 (Enter/Exit), Combo2 (word: "  -", "Word0"
//   ...), Text3 (count), Label1, Combo7 (else choice) and Combo6 (delay unit,
//   shown in the place of Combo8 on "Delay" rows);
// - "Group edit" (Command4) and the option pair Option5 that shows either
//   the group editor (Frame1) or the serial editor (Frame2) below.
//
// Lists and scroll-bar changes store into the trigger tables at once, the
// byte boxes only through Combo1 and "Update"; only "Update" rebuilds the
// word masks the next capture arms. Every list is pick-only, so no handler
// stores an index of -1. The handlers do not look at Updating.

#include "forms/forms.h"

class trig : public forms::Form {
 public:
  static constexpr int LevelRows = 8;
  static constexpr int WordCount = 512;
  static constexpr int ByteBoxes = 20;  // Text2(0 to 19); 0 to 3 are used
  static constexpr int BusFields = 4;
  static constexpr int SerialRows = 4;
  static constexpr int SerialModes = 7;
  // The height the window opens with, in twips.
  static constexpr double OpenHeight = 9655;

  trig();

  // ---- Level table (trig_levels.cpp)
  void Combo15_Change(int index);
  void Combo2_Click(int index);
  void Combo5_Change(int index);
  void Combo6_Change(int index);
  void Combo7_Change(int index);
  void Combo8_Click(int index);
  void Text3_Change(int index);
  void VScroll2_Change();
  void Command1_Click();
  // Rows 0 to 7 from levels VScroll2 + 0 to + 7; the AND/OR lists too when
  // `andOr` (the generator and "Clear trigger" leave them).
  void ShowLevels(bool andOr);
  // Shows the controls of row i's level kind: Combo2, Combo8 and Combo7 for
  // "Event" (0), Combo6 for "Delay" (1).
  void ShowLevelKind(int row, int kind);

  // ---- Word and group editors (trig_editors.cpp)
  void Combo1_Change();
  void VScroll1_Change();
  void Combo4_Change(int index);
  void Text1_Change(int index);
  void Option1_Click(int index);
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  // The byte boxes 0 to 3 from bytes 0 to 3 of word SelWord.
  void ShowSelectedWordBytes();

  // ---- Serial editor (trig_editors.cpp)
  void Option5_Click(int index);
  void Option3_Click(int index);
  void Check1_Click();
  void Check2_Click();
  void Check3_Click();
  void Check4_Click();
  void Text4_Change(int index);
  void Combo9_Click(int index);
  void Combo10_Click();
  void Combo11_Click();
  void Text5_Change();
  void VScroll3_Change();
  void VScroll4_Change();
  void Go_Click();
  void Command5_Click();

  // ---- Word editor
  forms::ControlArray<forms::Label> Label2{"Label2"};  // captions of the byte boxes
  forms::ControlArray<forms::TextBox> Text2{"Text2"};
  forms::ComboBox* Combo1 = new forms::ComboBox(*this, "Combo1", forms::ComboBox::DropDownList);
  forms::ControlArray<forms::Label> Label6{"Label6"};
  forms::Frame* Frame3 = new forms::Frame(*this, "Frame3");
  forms::ControlArray<forms::OptionButton> Option2{"Option2"};
  forms::ComboBox* Combo3 = new forms::ComboBox(*this, "Combo3", forms::ComboBox::DropDownList);
  forms::Label* Label8 = new forms::Label(*this, "Label8");
  forms::CommandButton* Command1 = new forms::CommandButton(*this, "Command1", "Update");

  // ---- Level table
  forms::ControlArray<forms::Label> Label10{"Label10"};
  forms::ControlArray<forms::ComboBox> Combo15{"Combo15"};
  forms::ControlArray<forms::ComboBox> Combo5{"Combo5"};
  forms::ControlArray<forms::ComboBox> Combo8{"Combo8"};
  forms::ControlArray<forms::ComboBox> Combo2{"Combo2"};
  forms::ControlArray<forms::TextBox> Text3{"Text3"};
  forms::ControlArray<forms::Label> Label1{"Label1"};
  forms::ControlArray<forms::ComboBox> Combo7{"Combo7"};
  forms::ControlArray<forms::ComboBox> Combo6{"Combo6"};
  // The first level shown, 0 to 504.
  forms::ScrollBar* VScroll2 = new forms::ScrollBar(*this, "VScroll2", Qt::Vertical);

  forms::CommandButton* Command4 = new forms::CommandButton(*this, "Command4", "Group edit");
  forms::ControlArray<forms::OptionButton> Option5{"Option5"};

  // ---- Group editor: bus field k's group list Combo4(k) over its value box
  //      Text1(k), field 0 rightmost
  forms::Frame* Frame1 = new forms::Frame(*this, "Frame1", "Trigger edit by group");
  forms::ScrollBar* VScroll1 = new forms::ScrollBar(*Frame1, "VScroll1", Qt::Vertical);
  forms::Label* Label7 = new forms::Label(*Frame1, "Label7", "Word 0");
  forms::ControlArray<forms::ComboBox> Combo4{"Combo4"};
  forms::ControlArray<forms::TextBox> Text1{"Text1"};
  forms::ControlArray<forms::OptionButton> Option1{"Option1"};
  forms::CommandButton* Command2 = new forms::CommandButton(*Frame1, "Command2", "Update Word 0");
  forms::CommandButton* Command3 = new forms::CommandButton(*Frame1, "Command3", "Update Word0-511");

  // ---- Serial editor
  forms::Frame* Frame2 = new forms::Frame(*this, "Frame2", "Trigger edit in serial");
  forms::ControlArray<forms::OptionButton> Option3{"Option3"};
  forms::CheckBox* Check1 = new forms::CheckBox(*Frame2, "Check1", "Hex");
  forms::CheckBox* Check2 = new forms::CheckBox(*Frame2, "Check2", "Decimal");
  forms::CheckBox* Check3 = new forms::CheckBox(*Frame2, "Check3", "LSB sensor first");
  forms::CheckBox* Check4 = new forms::CheckBox(*Frame2, "Check4", "MSB sensor first");
  // Field rows: caption, value box, bit count of fields trigserialword + i.
  forms::Label* Label12 = new forms::Label(*Frame2, "Label12");
  forms::Label* Label13 = new forms::Label(*Frame2, "Label13");
  forms::Label* Label14 = new forms::Label(*Frame2, "Label14");
  forms::Label* Label15 = new forms::Label(*Frame2, "Label15");
  forms::ControlArray<forms::TextBox> Text4{"Text4"};
  forms::ControlArray<forms::ComboBox> Combo9{"Combo9"};
  forms::Label* Label9 = new forms::Label(*Frame2, "Label9", "0");
  forms::ScrollBar* VScroll4 = new forms::ScrollBar(*Frame2, "VScroll4", Qt::Vertical);
  forms::Label* Label11 = new forms::Label(*Frame2, "Label11", "Ch0 as data ,Ch1 as clock");
  forms::Label* Label16 = new forms::Label(*Frame2, "Label16", "(RS232=1 bit Width bit with timing)");
  forms::ComboBox* Combo10 = new forms::ComboBox(*Frame2, "Combo10", forms::ComboBox::DropDownList);
  forms::TextBox* Text5 = new forms::TextBox(*Frame2, "Text5");
  forms::ComboBox* Combo11 = new forms::ComboBox(*Frame2, "Combo11", forms::ComboBox::DropDownList);
  forms::ScrollBar* VScroll3 = new forms::ScrollBar(*Frame2, "VScroll3", Qt::Vertical);
  forms::CommandButton* Go = new forms::CommandButton(*Frame2, "Go", "Go to level 0");
  forms::CommandButton* Command5 = new forms::CommandButton(*Frame2, "Command5", "Clear trigger");

  // The caption labels Label12 to Label15 of the serial field rows.
  forms::Label& fieldCaption(int row) const;

 private:
  // Stores the index of the entry chosen in `list` into `target`; nothing
  // when no entry is chosen.
  template <class T>
  static void storeChoice(const forms::ComboBox& list, T& target) {
    if (list.ListIndex() >= 0) target = static_cast<T>(list.ListIndex());
  }
  // The byte boxes 0 to 3 into bytes 0 to 3 of word SelWord.
  void storeSelectedWordBytes();
  void showFieldRows();
  void showGroupFields(int word);
  void fillGroupLists();
};
