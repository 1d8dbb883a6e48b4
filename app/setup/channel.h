#pragma once
// The channel window "Channel / State / Timing Edit": what the timing views
// show, view by view. Its top row names the channels (VScroll5 chooses
// EditCh, Text5 is its name in ChNameList, shared by all views); the frame
// Frame1 edits view EditView (VScroll1): the state-list column chosen with
// VScroll3 (its group Combo6, shown or not Combo3(0)) and the display track
// chosen with VScroll4 (its content Combo7: the 30 groups, then channel c
// as entry 30 + c; its name Text4, shown for a channel track only; shown or
// not Combo9; its height Combo8).
//
// Every edit goes into the shared tables at once. A change of a track's
// content or name rebuilds the row labels of the timing windows; the traces
// and the other settings follow at the next redraw, which "Refresh Screen"
// forces. The main window's munsTATETIMING_Click opens it (LoadView); the
// settings reader closes it.
//
// Only the track name box tests Updating (33 while a track's name is loaded
// into it); the content list tells a user's pick from a track load by
// Updating 44. The lists are pick-only, and a list left with no entry (a
// stored value outside its entries) stores nothing.

#include "forms/forms.h"

class channel : public forms::Form {
 public:
  // State-list columns the column selector reaches.
  static constexpr int Columns = 16;

  channel();

  // Fills the window for view EditView and channel EditCh, as the View menu
  // opens it: the selectors' ranges and values, the group and content lists,
  // track 0 and column 0 of the view; nothing of the view is written.
  // EditView and EditCh are first kept within the selectors' ranges.
  void LoadView();

  void VScroll5_Change();
  void Text5_Change();
  void VScroll1_Change();
  void VScroll3_Change();
  void Combo6_Click();
  void Combo3_Click(int index);
  void VScroll4_Change();
  void Combo7_Click();
  // The content store of the track chosen in Combo7.
  void Combo7_Change();
  void Text4_Change();
  void Combo9_Click();
  void Combo8_Click();
  // "Refresh Screen".
  void Command2_Click();
  // "Group Edit": the main window's Group Setup opener.
  void Command4_Click();

  forms::Label* Label15 = new forms::Label(*this, "Label15", "Channel Edit");
  forms::ScrollBar* VScroll5 = new forms::ScrollBar(*this, "VScroll5", Qt::Vertical);
  forms::Label* Label6 = new forms::Label(*this, "Label6", "B1 Ch 0");
  forms::TextBox* Text5 = new forms::TextBox(*this, "Text5");
  forms::CommandButton* Command4 = new forms::CommandButton(*this, "Command4", "Group Edit");
  forms::CommandButton* Command2 = new forms::CommandButton(*this, "Command2", "Refresh Screen");

  forms::Frame* Frame1 = new forms::Frame(*this, "Frame1", "Timing View 1");
  forms::ScrollBar* VScroll1 = new forms::ScrollBar(*Frame1, "VScroll1", Qt::Vertical);
  forms::ControlArray<forms::Label> Label14{"Label14"};
  forms::ScrollBar* VScroll3 = new forms::ScrollBar(*Frame1, "VScroll3", Qt::Vertical);
  forms::ComboBox* Combo6 = new forms::ComboBox(*Frame1, "Combo6", forms::ComboBox::DropDownList);
  forms::ControlArray<forms::ComboBox> Combo3{"Combo3"};
  forms::ScrollBar* VScroll4 = new forms::ScrollBar(*Frame1, "VScroll4", Qt::Vertical);
  forms::ComboBox* Combo7 = new forms::ComboBox(*Frame1, "Combo7", forms::ComboBox::DropDownList);
  forms::TextBox* Text4 = new forms::TextBox(*Frame1, "Text4");
  forms::ComboBox* Combo9 = new forms::ComboBox(*Frame1, "Combo9", forms::ComboBox::DropDownList);
  forms::ComboBox* Combo8 = new forms::ComboBox(*Frame1, "Combo8", forms::ComboBox::DropDownList);

 private:
  // Entries 0 to 29 the group names, entry 30 + c the name of channel c, for
  // c = 0 to MaxCh; entries beyond are taken away.
  void listContents();
  // Label6 and Text5 for EditCh.
  void showEditedChannel();
  // Track r and column c of the view, loaded also when their selector
  // already stands there.
  void loadTrack(int r);
  void loadColumn(int c);
  // The view edited (EditView) and the track chosen; false when EditView is
  // not a view of the tables.
  bool editedTrack(int& v, int& r) const;
};
