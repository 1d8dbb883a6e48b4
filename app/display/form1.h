#pragma once
// The timing window: one capture record as trace rows with the cursors A, B
// and T, the screen, cursor and trigger-delay scroll bars, zoom lists,
// position labels, read-outs, and one name box and three level labels per
// display row.
//
// One class serves both hosting modes, chosen at construction: a child
// window of the main window (pass the main window), or a free top-level
// window (pass nothing). The window stores nothing but its index, as text in
// its Tag; everything else lives in the shared per-window tables, and the
// display procedures reach its controls by name through TimingWin.
//
// Every click and change handler starts with enterHandler(); the mouse
// handlers skip its Updating test. Both hosting modes have the same handlers
// (the free window too has the state-list buttons, the row-count bar, the
// name boxes and the live screen-thumb drag); they differ only in the
// direction of a pan.

#include "forms/forms.h"

#include <optional>

class form1 : public forms::Form {
 public:
  // Display rows that have a name box and level labels.
  static constexpr int Rows = 70;

  explicit form1(forms::MdiForm* mainWindow = nullptr);

  // The window's index in TimingWin, read from its Tag; nothing for a window
  // that was not created as a timing window.
  std::optional<int> index() const;

  // The start that every click and change handler shares: false (return at
  // once) while Updating is 33 (unless `testUpdating` is false), and for a
  // window without an index, which hides itself; otherwise CurWin is set to
  // the window's index and the handler goes on.
  bool enterHandler(bool testUpdating = true);

  // A child of the main window; else a free window. The two differ only in
  // the direction of a pan in the trace area.
  bool isChild() const { return mdiParent() != nullptr; }

  // ---- Zoom, state listing, rows, names (form1.cpp) ------------------------
  void Combo1_Click();
  // Public: applies this window's zoom.
  void Combo2_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void ScrollBar1_Change();
  void Text1_Change(int index);
  void VScroll1_Change();
  void VScroll2_Change();
  void Form_Resize();
  void Form_Unload(int& cancel);

  // ---- Screen, cursor and trigger-delay bars, jump labels (form1_bars.cpp)
  void HScroll1_Change();
  void HScroll1_Scroll();
  void HScroll3_Change();
  void HScroll5_Change();
  void HScroll6_Change();
  void HScroll7_Change();
  void Label1_Click();
  void Label2_Click();
  void Label3_Click();
  void Label6_Click();
  void Label7_Click();
  void Label8_Click();
  void Label11_Click();

  // ---- Mouse (form1_mouse.cpp); buttons 1 left, 2 right; x, y in pixels --
  void Picture1_MouseDown(int button, int shift, float x, float y);
  void Picture1_MouseMove(int button, int shift, float x, float y);
  void Picture1_MouseUp(int button, int shift, float x, float y);
  void Form_MouseDown(int button, int shift, float x, float y);
  void Form_MouseMove(int button, int shift, float x, float y);

  forms::PictureBox* Picture1 = new forms::PictureBox(*this, "Picture1");
  forms::ScrollBar* HScroll1 = new forms::ScrollBar(*this, "HScroll1", Qt::Horizontal);
  forms::ScrollBar* HScroll3 = new forms::ScrollBar(*this, "HScroll3", Qt::Horizontal);
  forms::ScrollBar* HScroll5 = new forms::ScrollBar(*this, "HScroll5", Qt::Horizontal);
  forms::ScrollBar* HScroll6 = new forms::ScrollBar(*this, "HScroll6", Qt::Horizontal);
  forms::ScrollBar* HScroll7 = new forms::ScrollBar(*this, "HScroll7", Qt::Horizontal);
  forms::ScrollBar* ScrollBar1 = new forms::ScrollBar(*this, "ScrollBar1", Qt::Horizontal);
  forms::ScrollBar* VScroll1 = new forms::ScrollBar(*this, "VScroll1", Qt::Vertical);
  forms::ScrollBar* VScroll2 = new forms::ScrollBar(*this, "VScroll2", Qt::Vertical);
  forms::ComboBox* Combo1 = new forms::ComboBox(*this, "Combo1", forms::ComboBox::DropDownList);
  forms::ComboBox* Combo2 = new forms::ComboBox(*this, "Combo2", forms::ComboBox::DropDownList);
  forms::CommandButton* Command1 = new forms::CommandButton(*this, "Command1", "T");
  forms::CommandButton* Command2 = new forms::CommandButton(*this, "Command2", "B");
  forms::CommandButton* Command3 = new forms::CommandButton(*this, "Command3", "A");
  forms::Label* Label1 = new forms::Label(*this, "Label1", "Cursor A");
  forms::Label* Label2 = new forms::Label(*this, "Label2", "Cursor B");
  forms::Label* Label3 = new forms::Label(*this, "Label3", "Trigger");
  forms::Label* Label6 = new forms::Label(*this, "Label6", "100");
  forms::Label* Label7 = new forms::Label(*this, "Label7", "300");
  forms::Label* Label8 = new forms::Label(*this, "Label8", "200");
  forms::Label* Label11 = new forms::Label(*this, "Label11", "Screen");
  forms::Label* Label12 = new forms::Label(*this, "Label12", "0");
  forms::Label* Label13 = new forms::Label(*this, "Label13", "A-B");
  forms::Label* Label14 = new forms::Label(*this, "Label14", "A-T");
  forms::Label* Label15 = new forms::Label(*this, "Label15", "B-T");
  forms::Label* Label17 = new forms::Label(*this, "Label17", "500.0000NS");
  forms::Label* Label18 = new forms::Label(*this, "Label18", "500.0000NS");
  forms::Label* Label19 = new forms::Label(*this, "Label19", "500.0000NS");
  forms::ControlArray<forms::TextBox> Text1{"Text1"};
  forms::ControlArray<forms::Label> LabelV1{"LabelV1"};
  forms::ControlArray<forms::Label> LabelV2{"LabelV2"};
  forms::ControlArray<forms::Label> LabelTrig{"LabelTrig"};
  forms::LineShape* Line1 = new forms::LineShape(*this, "Line1");
  forms::LineShape* Line2 = new forms::LineShape(*this, "Line2");
  forms::LineShape* Line3 = new forms::LineShape(*this, "Line3");
  forms::LineShape* Line4 = new forms::LineShape(*this, "Line4");

 private:
  void designLayout();
  void designLists();
  void designRows();
  void designColors();
  void connectHandlers();

  // Shared by the cursor bars: the store, redraw and read-out of cursor
  // `kind` (A, B or T) whose bar is `bar` and read-out `readout`; the
  // trigger-delay bar HScroll7 stores the delay for the trigger cursor.
  void cursorBarChanged(int kind, forms::ScrollBar& bar, forms::Label& readout);
  // After a cursor bar's value is stored: redraw, the cursor, the read-outs.
  void showMovedCursor(int kind);
  // Brings cursor `kind` `pixels` into the screen through its bar.
  void cursorToScreen(forms::ScrollBar& bar, int pixels);
  // Scrolls the view so that what zoom object `object` names is in it.
  void zoomTo(int object);
  void stateListTo(int kind);
};

// The free-window hosting mode is the same class.
using sdiform1 = form1;
