#pragma once
// The search dialog "Search data": finds in the record of the current timing
// window (CurWin) the next or previous sample whose 64 channels match a
// pattern of "1", "0" and don't care, starting at cursor A, B or T
// (optVbar), moves that cursor there and brings it into view.
//
// The pattern is typed into the two 32-character boxes TextSearch(0)
// (board 1, D31 first) and TextSearch(1) (board 2, D63 first), or filled
// from a source: the presets and the levels at the cursors (OptData, "=>"),
// or up to four bus groups with a value each (the frame Frame3, shown while
// "Search group" is ticked; "Upate" writes the groups' values into
// SearchWord(0) and (1) and the boxes). The scan itself is the rendering
// library's SearchVdata.
//
// None of the dialog's handlers tests Updating. A group list with no entry
// selected stores nothing; a group number or a bit's channel outside the
// tables leaves its field or bit out.

#include "forms/forms.h"

class frmSearch : public forms::Form {
 public:
  static constexpr int WordLength = 32;  // characters of one board's box
  static constexpr int Fields = 4;       // group fields of Frame3
  static constexpr int Sources = 7;      // OptData: 4 presets, cursor A, B, trigger bar

  frmSearch();

  // Normalises both boxes (filled up with "x" to 32 characters, every
  // character other than "1" and "0" made "x"), writes them back (in channel
  // mode 2 each box shows sixteen "x" before its low 16 characters) and
  // rebuilds SearchData from all 64 characters.
  void Text2Searchdata();
  // Leaving a pattern box normalises the pattern.
  void TextSearch_Validate(int index);
  // "Forward" (0) or "Backward" (1).
  void cmdSearch_Click(int index);
  // "=>": the selected source into the pattern boxes.
  void cmdTrans_Click();
  // "Search group": shows the group frame and fills it from the stored fields.
  void Check2_Click();
  void Combo4_Click(int index);
  void Text1_Change(int index);
  void Option1_Click(int index);
  // "Upate": the group values into SearchWord(0) and (1) and the boxes.
  void Command2_Click();
  // "Group edit": the main window's Group Setup opener.
  void Command4_Click();

  // Board 1's box and label first, then board 2's, "Search by" and the
  // start options, the two buttons.
  forms::ControlArray<forms::Label> lbQualify{"lbQualify"};
  forms::ControlArray<forms::TextBox> TextSearch{"TextSearch"};
  forms::ControlArray<forms::OptionButton> optVbar{"optVbar"};
  forms::ControlArray<forms::CommandButton> cmdSearch{"cmdSearch"};

  forms::Frame* Frame1 = new forms::Frame(*this, "Frame1", "D31--D0");
  forms::ControlArray<forms::OptionButton> OptData{"OptData"};
  forms::CommandButton* cmdTrans = new forms::CommandButton(*this, "cmdTrans", "=>");

  forms::CheckBox* Check2 = new forms::CheckBox(*this, "Check2", "Search group");
  forms::Frame* Frame3 = new forms::Frame(*this, "Frame3", "Search edit by group");
  forms::ControlArray<forms::ComboBox> Combo4{"Combo4"};
  forms::ControlArray<forms::TextBox> Text1{"Text1"};
  forms::ControlArray<forms::OptionButton> Option1{"Option1"};
  forms::CommandButton* Command2 = new forms::CommandButton(*Frame3, "Command2", "Upate");
  forms::CommandButton* Command4 = new forms::CommandButton(*Frame3, "Command4", "Group edit");

 private:
  // SearchWord(0) and (1) all don't care, then each applied field's value
  // bit by bit at its group's channels; fields in order, a later one winning.
  void Group2Searchdata();
};
